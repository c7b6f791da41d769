#include "screen/scan.h"

#include <algorithm>

#include "gfx/line_signature.h"
#include "input/injection.h"
#include "screen/capture.h"
#include "screen/detectors.h"
#include "screen/match.h"
#include "screen/puzzle_id.h"

namespace nimbo {

namespace {

constexpr Color kHighlightColor = 0xFF91CA;
constexpr Color kBlack = 0x000000;
constexpr Color kClueTextColor = 0xFFFFFF;
constexpr Color kSelectedClueColor = 0x6E634A;
constexpr int32_t kSelectedCluePixels = 100;
constexpr int kWhiteCellRef = 303;
constexpr int kPaleItemRef = 312;
constexpr int kTickedItemRef = 313;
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

void Evaluate(GameScreen& screen, int position) {
  screen.context().scan.ScanState[static_cast<size_t>(position)] = DetectElement(screen, position);
}

// The puzzle screen's own work. False when the scan must end with BlankState.
bool ScanPuzzleScreen(GameScreen& screen) {
  Context& ctx = screen.context();
  ScanResults& s = ctx.scan;
  const Rect board = BoardRectAt(screen.origin);
  s.HighlightCenters.clear();
  s.BlankCells.clear();

  // A highlight box with a near-black pixel inside its outer two rings is a drawn word, not
  // the highlight.
  if (const auto box = FindColorBounds(ctx, screen.window, kHighlightColor, board, 25, 45)) {
    if (CountColor(ctx, screen.window, kBlack, GrowRect(*box, -2), 25) == 0) {
      s.HighlightCenters.push_back(RectCenter(*box));
    }
  }
  // A puzzle screen that just appeared may still be drawing: wait once before using it.
  if (s.SettlePending && !s.HighlightCenters.empty()) {
    PumpWait(ctx, kSettleWaitMs);
    s.SettlePending = false;
    return false;
  }

  ctx.capture.MatchTolerance = 95;
  if (const auto cell = FindBitmap(ctx, screen.window, kWhiteCellRef, board)) s.BlankCells.push_back(*cell);
  ctx.capture.MatchTolerance = 0;

  if (ctx.play.ClueUnanswered && ctx.play.AutoPlayOn && !ctx.play.PlayHintMode) Evaluate(screen, 6);
  if (s.BlankCells.empty() && s.HighlightCenters.empty() && !s.VotePending) Evaluate(screen, 12);

  ReadClueLines(screen);
  if (IdentifyPuzzle(screen) == "unknown") {
    ctx.play.ClearAnswer();
    return false;
  }

  s.BoardRect = board;
  s.BoardOrigin = screen.origin;
  s.BoardPicture = CaptureRect(ctx, screen.window, board);
  s.BoardPictureRect = board;
  return true;
}

}  // namespace

std::string LineSignature(GameScreen& screen, const Rect& rect, Color color, int32_t tolerance) {
  // Cut straight from the snapshot: the same pixels a capture of the rectangle would hold.
  return LineSignatureOf(screen.context().capture.FrameSnapshot, rect, color, tolerance);
}

Rect ClueLineRectAt(Point o, int line) {
  const int32_t gap = line < 3 ? 0 : 68;
  const int32_t top = o.y + 253 + 41 * line + gap;
  return {o.x - 749, top, o.x - 558, top + 8};
}

void ReadClueLines(GameScreen& screen) {
  Context& ctx = screen.context();
  ScanResults& s = ctx.scan;
  s.ClueLines.clear();
  s.ClueLineSelected.clear();
  for (int line = 0; line < 6; ++line) {
    const int half = line < 3 ? 0 : 1;
    Rect r = ClueLineRectAt(screen.origin, line);
    // Both markers are tested for every line; when both show, the moves cancel out.
    if (DetectClueMarker(screen, kUpperMarker, half) == 'X') r = ShiftRectY(r, -5);
    if (DetectClueMarker(screen, kLowerMarker, half) == 'X') r = ShiftRectY(r, 5);
    std::string signature = LineSignature(screen, r, kClueTextColor, 5);
    if (signature.empty()) continue;
    s.ClueLines.push_back(std::move(signature));
    s.ClueLineSelected.push_back(CountColor(ctx, screen.window, kSelectedClueColor, r, 5) >=
                                 kSelectedCluePixels);
  }
}

Rect SelectionRectAt(Point o) {
  return {o.x + 1, o.y + 3, o.x + 598, o.y + 366};
}

void PickPoints(GameScreen& screen) {
  Context& ctx = screen.context();
  std::vector<Point>& points = ctx.scan.PickPoints;
  const Rect area = SelectionRectAt(screen.origin);
  points.clear();

  ctx.capture.MatchTolerance = 85;
  if (const auto hit = FindBitmapPercent(ctx, screen.window, kPaleItemRef, area, 8)) {
    if (CountColor(ctx, screen.window, kPaleItemColor, RectAroundPoint(4, *hit), 10) != 0)
      points.push_back(*hit);
  }
  ctx.capture.MatchTolerance = 0;
  if (!points.empty()) return;

  // Every ticked item: after each hit an outline drawn over it keeps the next search from
  // finding it again.
  ctx.capture.MatchTolerance = 165;
  PixelImage picture = CaptureRect(ctx, screen.window, area);
  while (const auto hit = FindBitmapInImage(ctx, picture, kTickedItemRef)) {
    const Point found{hit->x + area.left, hit->y + area.top};
    // An outline that leaves the item matching would find it forever.
    if (std::find(points.begin(), points.end(), found) != points.end()) break;
    OutlineRect(picture, RectAroundPoint(2, *hit));
    points.push_back(found);
  }
  ctx.capture.MatchTolerance = 0;
}

void ElementImages(GameScreen& screen) {
  Context& ctx = screen.context();
  ScanResults& s = ctx.scan;
  for (size_t n = 0; n < s.ScanState.size() && n < s.ElementImages.size(); ++n) {
    if (s.ScanState[n] == 'X' && !s.ElementImages[n]) {
      s.ElementImages[n] = CaptureRect(ctx, screen.window, screen.ActionRects[n]);
    }
  }
}

StateString GameScreen::Scan() {
  ScanResults& s = ctx_.scan;
  if (!ctx_.questionsLoaded.load()) return s.BlankState;
  if (!SearchGameArea()) return s.BlankState;
  // The user is working with the mouse: report what was seen last.
  if (IsPrimaryButtonDown(ctx_)) return s.ScanState;

  if (s.ScreenLayout != layout::kPuzzle) {
    // Leaving the puzzle screen: returning to it waits once more and identifies afresh.
    ResetPuzzleScreenState(s);
  } else if (!ScanPuzzleScreen(*this)) {
    return s.BlankState;
  }

  switch (s.ScreenLayout) {
    case layout::kOverlay:
      Evaluate(*this, 1);
      Evaluate(*this, 15);
      break;
    case layout::kEndOfGame:
      for (int position : kEndOfGamePositions) Evaluate(*this, position);
      ActionRects[46] = ActionRects[8];
      Evaluate(*this, 46);
      break;
    case layout::kSelection: {
      PickPoints(*this);
      const Rect area = SelectionRectAt(origin);
      s.BoardPicture = CaptureRect(ctx_, window, area);
      s.BoardPictureRect = area;
      break;
    }
    default:
      break;
  }
  if (s.ScreenLayout != layout::kSelection && !s.PickPoints.empty()) {
    ctx_.play.ClearAnswer();
    s.PickPoints.clear();
  }

  if (ctx_.platform.input->AsyncKeyState(platform::vk::kControl) != 0) {
    s.CursorPreviewShown = true;
    CaptureAroundCursor(ctx_);
  } else {
    s.CursorPreviewShown = false;
    ctx_.capture.CursorPreview.reset();
  }

  ElementImages(*this);
  return s.ScanState;
}

}  // namespace nimbo
