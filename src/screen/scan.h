// The scan's parts (GameScanner::Scan itself lives in scan.cpp): the clue lines, the selection
// screen's items and the element pictures, each over the scan's frame.
#pragma once

#include <string>

#include "gfx/image.h"
#include "platform/platform.h"
#include "screen/model.h"
#include "screen/search_memo.h"

namespace nimbo {

// Line i (0..5) of the clue panel before the marker shift.
Rect ClueLineRectAt(Point origin, int line);

// Refills ClueLines and ClueLineSelected from the six clue lines. The markers' rectangles are
// stored in `rects`. The searches go through `memo` where given.
void ReadClueLines(platform::Resources& resources, const PixelImage& frame, Point origin,
                   ActionRectTable& rects, ScanResults& scan, SearchMemo* memo = nullptr);

// The selection area of the selection screen, measured from the origin.
Rect SelectionRectAt(Point origin);

// Refills PickPoints: one pale item, or else every ticked item, in search order. The searches go
// through `memo` where given.
void PickPoints(platform::Resources& resources, const PixelImage& frame, Point origin, ScanResults& scan,
                SearchMemo* memo = nullptr);

// Takes a picture of every found element whose slot is still empty.
void ElementImages(platform::WindowSystem& windows, platform::ScreenSource& screen, const PixelImage& frame,
                   const GameWindow& game, ScanResults& scan);

}  // namespace nimbo
