// The game screen model: where the game is, which screen shows, what the last scan saw.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/image.h"
#include "platform/platform.h"

namespace nimbo {

// 59 characters, each 'X' (element found) or '.'; position n belongs to detector n.
using StateString = std::string;
constexpr int kStateLength = 59;
inline StateString MakeBlankState() {
  return StateString(kStateLength, '.');
}

// Which reference picture located the game, and so which screen shows.
namespace layout {
constexpr int32_t kNone = 0;
constexpr int32_t kEndOfGame = 3;  // picture 314
constexpr int32_t kSelection = 4;  // picture 311
constexpr int32_t kPuzzle = 32;    // picture 157
constexpr int32_t kHomePage = 36;  // fallback, home icon visible
constexpr int32_t kOverlay = 37;   // fallback, home icon hidden (an overlay covers it)
}  // namespace layout

constexpr int kActionRectCount = 59;
using ActionRectTable = std::array<Rect, kActionRectCount>;

// Every entry (0, 10, 0, 10) but the ones the game uses, placed at the origin.
ActionRectTable MakeActionRects(Point origin);

// The four puzzle-screen rectangles, measured from the origin.
Rect BoardRectAt(Point origin);
Rect ClueBlockRectAt(Point origin);
Rect CluePanelRectAt(Point origin);
Rect PictureRegionRectAt(Point origin);

// What one scan leaves for the engine, the executor and the display. Main thread only.
struct ScanResults {
  StateString ScanState = MakeBlankState();
  StateString BlankState = MakeBlankState();
  int32_t ScreenLayout = layout::kNone;
  std::vector<Point> HighlightCenters;
  std::vector<Point> BlankCells;
  std::vector<Point> PickPoints;
  std::string PuzzleKey = "unknown";
  bool PuzzleKnown = false;
  bool VotePending = true;
  Point VotePoint{-1, -1};
  bool SettlePending = true;
  Rect BoardRect{-1, -1, -1, -1};
  Point BoardOrigin{0, 0};
  std::optional<PixelImage> BoardPicture;
  Rect BoardPictureRect{};
  std::array<std::optional<PixelImage>, kStateLength> ElementImages;
  bool CursorPreviewShown = false;
  std::vector<std::string> ClueLines;
  std::vector<bool> ClueLineSelected;
  // Per position: the layout it was last evaluated in, and how often it was pressed since while
  // another layout showed. A position keeps its mark until its own screen is seen again, so a
  // screen that went before the scan could see it go leaves a stale mark behind.
  std::array<int32_t, kStateLength> EvaluatedLayout{};
  std::array<int32_t, kStateLength> StalePresses{};
};

// How often a stale mark is pressed before it is taken as gone.
constexpr int32_t kStalePressLimit = 3;

// The game-area search's memory between calls.
struct AreaSearchState {
  bool GameLocated = false;
  int32_t SearchPhase = 0;
  Point AnchorPoint{};
  bool HomeIconFound = false;
  Point HomeIconPoint{};
  platform::WindowHandle ResizedWindow = platform::kNoWindow;
  bool NewWindowPending = false;
  WinRect previous_window_rect{};
  platform::WindowHandle previous_window = platform::kNoWindow;
  uint32_t window_change_tick = 0;
  bool window_change_tick_set = false;
  // Window discovery: the window confirmed by the position of the game.
  platform::WindowHandle RememberedGameWindow = platform::kNoWindow;
  // While the game is not found: the scale in percent at which the last look saw it drawn, 0
  // when it saw none (see screen/scale_look.h), and when that look ran.
  int32_t GameScalePercent = 0;
  uint32_t scale_look_tick = 0;
  bool scale_look_tick_set = false;
};

// The picture around the cursor that the hint display shows while Ctrl is held.
struct CaptureState {
  std::optional<PixelImage> CursorPreview;
};

// The game's window, where the game is drawn in it and the click and search areas placed at
// that origin: written by window discovery, the area search and the detectors, read by the
// executor. Window coordinates throughout.
struct GameWindow {
  platform::WindowHandle handle = platform::kNoWindow;
  Point origin{0, 0};
  ActionRectTable ActionRects = MakeActionRects({0, 0});

  bool IsWindowFound() const { return handle != platform::kNoWindow; }
  bool IsGameFound() const { return IsWindowFound() && origin.x != 0 && origin.y != 0; }
  void SetActionRects() { ActionRects = MakeActionRects(origin); }
};

}  // namespace nimbo
