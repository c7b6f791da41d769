#include "screen/scan.h"

#include <algorithm>

#include "gfx/geometry.h"
#include "gfx/line_signature.h"
#include "gfx/paint.h"
#include "platform/waits.h"
#include "screen/capture.h"
#include "screen/detectors.h"
#include "screen/match.h"
#include "screen/puzzle_id.h"
#include "screen/references_used.h"
#include "screen/scanner.h"

namespace nimbo {

namespace {

constexpr Color kHighlightColor = 0xFF91CA;
constexpr Color kBlack = 0x000000;
constexpr Color kClueTextColor = 0xFFFFFF;
constexpr Color kSelectedClueColor = 0x6E634A;
constexpr int32_t kSelectedCluePixels = 100;
constexpr Color kPaleItemColor = 0xCDE7FF;
constexpr uint32_t kSettleWaitMs = 1500;

// Positions the end-of-game screen evaluates, in this order, before 46.
constexpr int kEndOfGamePositions[] = {10, 9, 7, 5, 11};

void ResetPuzzleScreenState(ScanResults& s) {
  s.HighlightCenters.clear();
  s.BlankCells.clear();
  s.VotePoint = {-1, -1};
  s.SettlePending = true;
  s.VotePending = true;
  s.PuzzleKey = "unknown";
}

}  // namespace

Rect ClueLineRectAt(Point o, int line) {
  const int32_t gap = line < 3 ? 0 : 68;
  const int32_t top = o.y + 253 + 41 * line + gap;
  return {o.x - 749, top, o.x - 558, top + 8};
}

void ReadClueLines(platform::Resources& resources, const PixelImage& frame, Point origin,
                   ActionRectTable& rects, ScanResults& s, SearchMemo* memo) {
  s.ClueLines.clear();
  s.ClueLineSelected.clear();
  for (int line = 0; line < 6; ++line) {
    const int half = line < 3 ? 0 : 1;
    Rect r = ClueLineRectAt(origin, line);
    // Both markers are tested for every line; when both show, the moves cancel out.
    if (DetectClueMarker(resources, frame, origin, rects, kUpperMarker, half, memo) == 'X')
      r = ShiftRectY(r, -5);
    if (DetectClueMarker(resources, frame, origin, rects, kLowerMarker, half, memo) == 'X')
      r = ShiftRectY(r, 5);
    // Read straight from the frame: the same pixels a capture of the rectangle would hold.
    std::string signature = LineSignatureOf(frame, r, kClueTextColor, 5);
    if (signature.empty()) continue;
    s.ClueLines.push_back(std::move(signature));
    s.ClueLineSelected.push_back(CountColor(frame, kSelectedClueColor, r, 5) >= kSelectedCluePixels);
  }
}

Rect SelectionRectAt(Point o) {
  return {o.x + 1, o.y + 3, o.x + 598, o.y + 366};
}

void PickPoints(platform::Resources& resources, const PixelImage& frame, Point origin, ScanResults& scan,
                SearchMemo* memo) {
  std::vector<Point>& points = scan.PickPoints;
  const Rect area = SelectionRectAt(origin);
  points.clear();

  if (const auto hit = FindBitmapPercent(resources, frame, kPaleItemRef, area, kPaleItemTolerance,
                                         kPaleItemPercent, memo)) {
    if (CountColor(frame, kPaleItemColor, RectAroundPoint(4, *hit), 10) != 0) points.push_back(*hit);
  }
  if (!points.empty()) return;

  // Every ticked item: after each hit an outline drawn over it keeps the next search from
  // finding it again, so this search works on a copy of the area.
  PixelImage picture = CropBitmap(frame, area);
  while (const auto hit = FindBitmapInImage(resources, picture, kTickedItemRef, kTickedItemTolerance, memo)) {
    const Point found{hit->x + area.left, hit->y + area.top};
    // An outline that leaves the item matching would find it forever.
    if (std::find(points.begin(), points.end(), found) != points.end()) break;
    OutlineRect(picture, RectAroundPoint(2, *hit));
    points.push_back(found);
  }
}

void ElementImages(platform::WindowSystem& windows, platform::ScreenSource& screen, const PixelImage& frame,
                   const GameWindow& game, ScanResults& s) {
  for (size_t n = 0; n < s.ScanState.size() && n < s.ElementImages.size(); ++n) {
    if (s.ScanState[n] == 'X' && !s.ElementImages[n]) {
      s.ElementImages[n] = CaptureRect(windows, screen, frame, game.handle, game.ActionRects[n]);
    }
  }
}

void GameScanner::Evaluate(const PixelImage& frame, int position) {
  ScanResults& s = st_.scan;
  const auto n = static_cast<size_t>(position);
  s.ScanState[n] = DetectElement(io_.resources, frame, st_.game.ActionRects, s, position, &searches_);
  s.EvaluatedLayout[n] = s.ScreenLayout;
  s.StalePresses[n] = 0;
}

void GameScanner::NotePress(int position) {
  ScanResults& s = st_.scan;
  if (position < 0 || position >= kStateLength) return;
  const auto n = static_cast<size_t>(position);
  if (s.ScanState[n] != 'X' || s.EvaluatedLayout[n] == s.ScreenLayout) return;
  if (++s.StalePresses[n] < kStalePressLimit) return;
  s.ScanState[n] = '.';
  s.StalePresses[n] = 0;
}

// The puzzle screen's own work. False when the scan must end with BlankState.
bool GameScanner::ScanPuzzleScreen(const PlayMode& mode, const PixelImage& frame, bool& answer_stale) {
  ScanResults& s = st_.scan;
  const Point origin = st_.game.origin;
  const Rect board = BoardRectAt(origin);
  s.HighlightCenters.clear();
  s.BlankCells.clear();

  // A highlight box with a near-black pixel inside its outer two rings is a drawn word, not
  // the highlight.
  if (const auto box = FindColorBounds(frame, kHighlightColor, board, 25, 45)) {
    if (CountColor(frame, kBlack, GrowRect(*box, -2), 25) == 0)
      s.HighlightCenters.push_back(RectCenter(*box));
  }
  // A puzzle screen that just appeared may still be drawing: wait once before using it.
  if (s.SettlePending && !s.HighlightCenters.empty()) {
    PumpWait(io_.clock, io_.pump, kSettleWaitMs);
    s.SettlePending = false;
    return false;
  }

  if (const auto cell =
          FindBitmap(io_.resources, frame, kWhiteCellRef, board, kWhiteCellTolerance, &searches_))
    s.BlankCells.push_back(*cell);

  if (mode.clue_unanswered && mode.auto_play && !mode.hint_mode) Evaluate(frame, 6);
  if (s.BlankCells.empty() && s.HighlightCenters.empty() && !s.VotePending) Evaluate(frame, 12);

  ReadClueLines(io_.resources, frame, origin, st_.game.ActionRects, s, &searches_);
  if (IdentifyPuzzle(io_.input, io_.files, questions_, frame, origin, s, &picture_hash_) == "unknown") {
    answer_stale = true;
    return false;
  }

  s.BoardRect = board;
  s.BoardOrigin = origin;
  // Taken into the last board picture: a new one at every scan would cost its pages again.
  if (!s.BoardPicture) s.BoardPicture.emplace();
  CaptureRect(io_.windows, io_.screen, frame, st_.game.handle, board, *s.BoardPicture);
  s.BoardPictureRect = board;
  return true;
}

ScanOutcome GameScanner::Scan(const PlayMode& mode) {
  ScanResults& s = st_.scan;
  GameWindow& game = st_.game;
  if (!st_.questions_loaded.load()) return {s.BlankState};
  if (!SearchGameArea(mode.auto_play)) return {s.BlankState};
  // The user is working with the mouse: report what was seen last.
  if (IsPrimaryButtonDown(io_.input)) return {s.ScanState};

  const PixelImage& frame = frame_;
  ScanOutcome out;
  if (s.ScreenLayout != layout::kPuzzle) {
    // Leaving the puzzle screen: returning to it waits once more and identifies afresh.
    ResetPuzzleScreenState(s);
  } else if (!ScanPuzzleScreen(mode, frame, out.answer_stale)) {
    out.state = s.BlankState;
    return out;
  }

  switch (s.ScreenLayout) {
    case layout::kOverlay:
      Evaluate(frame, 1);
      Evaluate(frame, 15);
      break;
    case layout::kEndOfGame:
      for (int position : kEndOfGamePositions) Evaluate(frame, position);
      game.ActionRects[46] = game.ActionRects[8];
      Evaluate(frame, 46);
      break;
    case layout::kSelection: {
      PickPoints(io_.resources, frame, game.origin, s, &searches_);
      const Rect area = SelectionRectAt(game.origin);
      s.BoardPicture = CaptureRect(io_.windows, io_.screen, frame, game.handle, area);
      s.BoardPictureRect = area;
      break;
    }
    default:
      break;
  }
  if (s.ScreenLayout != layout::kSelection && !s.PickPoints.empty()) {
    out.answer_stale = true;
    s.PickPoints.clear();
  }

  if (io_.input.AsyncKeyState(platform::vk::kControl) != 0) {
    s.CursorPreviewShown = true;
    st_.capture.CursorPreview = CaptureAroundCursor(io_.input, io_.screen);
  } else {
    s.CursorPreviewShown = false;
    st_.capture.CursorPreview.reset();
  }

  ElementImages(io_.windows, io_.screen, frame, game, s);
  out.state = s.ScanState;
  return out;
}

}  // namespace nimbo
