// The scan's parts (GameScreen::Scan itself lives in scan.cpp): the clue lines, the selection
// screen's items and the element pictures.
#pragma once

#include <string>

#include "screen/game_screen.h"

namespace nimbo {

// Signature of the inclusive rectangle of the FrameSnapshot (window coordinates).
std::string LineSignature(GameScreen& screen, const Rect& rect, Color color, int32_t tolerance);

// Line i (0..5) of the clue panel before the marker shift.
Rect ClueLineRectAt(Point origin, int line);

// Refills ClueLines and ClueLineSelected from the six clue lines.
void ReadClueLines(GameScreen& screen);

// The selection area of the selection screen, measured from the origin.
Rect SelectionRectAt(Point origin);

// Refills PickPoints: one pale item, or else every ticked item, in search order.
void PickPoints(GameScreen& screen);

// Takes a picture of every found element whose slot is still empty.
void ElementImages(GameScreen& screen);

}  // namespace nimbo
