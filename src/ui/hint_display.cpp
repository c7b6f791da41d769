/*
 * Keeps the hint display's state and turns it into a comparable Look that Paint draws. ShowHint
 * and SetState change the state and request a repaint. Refresh, once per paint, snapshots
 * pictures, marker, text and notices into look_, advances the blink, and reports whether the Look
 * changed. Paint reads only look_, so it can run any number of times. UpdateDisplayPicture redraws
 * an image only on a size change or a changed Look.
 */
#include "ui/hint_display.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/paint.h"
#include "ui/image_canvas.h"

namespace nimbo::ui {
namespace {

constexpr int kPlayAgainPosition = 46;
constexpr int kLastElementPosition = 46;
constexpr int32_t kMarkerSize = 23;
// Subtracted from the marker point so the icon's pixel (12, 12) lands on it.
constexpr int32_t kMarkerHotSpot = 12;
// With AlwaysHint on, the marker blinks until the paint that finds the count above this.
constexpr int32_t kBlinkPaints = 5;
constexpr Color kAnswerRed = MakeColor(255, 0, 0);

// The marker picture when the resources have none: a red pointer on white, tip at the bottom.
PixelImage DrawnMarker() {
  PixelImage icon(kMarkerSize, kMarkerSize, kTransparentWhite);
  const int32_t mid = kMarkerSize / 2;
  for (int32_t y = 0; y < kMarkerSize; ++y) {
    // Row y spans (22 - y) / 2 pixels each side of column 11: row 0 covers columns 0 to 22, row 22
    // only column 11.
    const int32_t half = (kMarkerSize - 1 - y) / 2;
    FillRect(icon, {mid - half, y, mid + half, y}, kAnswerRed);
  }
  return icon;
}

int32_t RectWidth(const Rect& r) {
  // Rect edges are inclusive: left 0, right 9 is 10 pixels wide.
  return r.right - r.left + 1;
}
int32_t RectHeight(const Rect& r) {
  return r.bottom - r.top + 1;
}

}  // namespace

NimboDisplay::NimboDisplay(platform::Resources& resources, const PlayState& play, const ScanResults& scan,
                           const CaptureState& capture, const Settings& settings, const NoticeBoard& notices,
                           std::function<void()> repaint)
    : play_(play),
      scan_(scan),
      capture_(capture),
      settings_(settings),
      notices_(notices),
      repaint_(std::move(repaint)) {
  skin_ = resources.Bitmap(kSkinBitmap);
  auto marker = resources.Bitmap(kMarkerBitmap);
  marker_icon_ = marker ? std::move(*marker) : DrawnMarker();
}

Point NimboDisplay::ElementPosition(int position) {
  return position == kPlayAgainPosition ? Point{60, 60} : Point{60, 80};
}

Point NimboDisplay::BoardPictureSize(const Rect& board_rect) {
  // Clamped to the maximum, never enlarged: a 420 x 100 board draws at 210 x 100.
  return {std::min(RectWidth(board_rect), kPictureWidth), std::min(RectHeight(board_rect), kPictureHeight)};
}

Point NimboDisplay::MapToBoardPicture(Point p, const Rect& board_rect) {
  const int32_t w = RectWidth(board_rect);
  const int32_t h = RectHeight(board_rect);
  // A rectangle without area has no picture to scale onto; keep the point unscaled.
  const double sx = w > 0 ? static_cast<double>(std::min(w, kPictureWidth)) / w : 1.0;
  const double sy = h > 0 ? static_cast<double>(std::min(h, kPictureHeight)) / h : 1.0;
  // E.g. left 100, right 519 gives w 420 and sx 0.5; x 300 maps to 200 * 0.5 + 1 = 101, truncated
  // toward zero.
  return {static_cast<int32_t>(std::trunc((p.x - board_rect.left) * sx + kPictureOrigin.x)),
          static_cast<int32_t>(std::trunc((p.y - board_rect.top) * sy + kPictureOrigin.y))};
}

void NimboDisplay::SetState(const StateString& state) {
  state_ = state;
  repaint_();
}

void NimboDisplay::ShowHint(const std::vector<ActionCode>& actions) {
  paint_count_ = 0;
  // Every hint clears the old marker and restarts the count, even an empty list or a missing
  // answer point.
  marker_ = kNoAnswer;
  if (!actions.empty()) {
    const ActionCode code = actions.front();
    if (code == kClickAnswerPoint) {
      const Point answer = play_.AnswerPoint();
      if (answer != kNoAnswer) marker_ = MapToBoardPicture(answer, scan_.BoardPictureRect);
    } else if (code == kTypeAnswer) {
      show_text_ = true;
    } else {
      // Any other code is taken as a state position and marks that element's place.
      marker_ = ElementPosition(code);
    }
  }
  // A marker placed again at the same point keeps blinking evenly.
  if (marker_ != previous_marker_) blink_ = false;
  previous_marker_ = marker_;
  repaint_();
}

namespace {

// Keeps `now` in `kept`, noting a change; a picture equal to the kept one is not copied again.
void Keep(std::optional<PixelImage>& kept, const PixelImage* now, bool& changed) {
  if (now == nullptr) {
    if (kept) changed = true;
    kept.reset();
  } else if (!kept || *kept != *now) {
    // Compared by content, so an identical picture neither copies nor counts as a change.
    kept = *now;
    changed = true;
  }
}

template <typename T>
void Keep(T& kept, T now, bool& changed) {
  if (kept == now) return;
  kept = std::move(now);
  changed = true;
}

}  // namespace

bool NimboDisplay::Refresh() {
  bool changed = false;
  Look& look = look_;
  Keep(look.state_shown, !state_.empty(), changed);
  Keep(look.notices, notices_.Texts(), changed);
  if (state_.empty()) {
    // Nothing but the background and the notices; the paint changes nothing of its own.
    Keep(look.element, -1, changed);
    Keep(look.picture, nullptr, changed);
    Keep(look.preview, nullptr, changed);
    Keep(look.marker, std::optional<Point>(), changed);
    Keep(look.text, std::optional<std::string>(), changed);
    return changed;
  }

  const ScanResults& scan = scan_;
  const auto end = state_.begin() + std::min<size_t>(state_.size(), kLastElementPosition + 1);
  // Only positions 0 to 46 are searched; in "..X." the 'X' at 2 shows element 2's picture instead
  // of the board.
  const auto found = std::find(state_.begin(), end, 'X');
  if (found != end) {
    const auto n = static_cast<size_t>(found - state_.begin());
    Keep(look.element, static_cast<int>(n), changed);
    Keep(look.picture, scan.ElementImages[n] ? &*scan.ElementImages[n] : nullptr, changed);
    Keep(look.preview, nullptr, changed);
  } else {
    Keep(look.element, -1, changed);
    Keep(look.picture, scan.BoardPicture ? &*scan.BoardPicture : nullptr, changed);
    // The board size is updated only while a board picture exists.
    if (scan.BoardPicture) Keep(look.board_size, BoardPictureSize(scan.BoardPictureRect), changed);
    const bool preview = scan.CursorPreviewShown && capture_.CursorPreview;
    Keep(look.preview, preview ? &*capture_.CursorPreview : nullptr, changed);
  }

  const bool always_hint = settings_.AlwaysHint;
  std::optional<Point> marker;
  if (marker_.x > -1 && marker_.y > -1) {
    const bool hidden = scan.CursorPreviewShown || (blink_ && always_hint);
    if (!hidden) marker = marker_;
    // With AlwaysHint off the marker lasts one Refresh. With it on, a marker at a new point shows
    // on refreshes 0, 2, 4 and 6, then is cleared at 6.
    if (paint_count_ > kBlinkPaints || !always_hint) marker_ = kNoAnswer;
  }
  Keep(look.marker, marker, changed);
  ++paint_count_;
  blink_ = !blink_;

  Keep(look.text, show_text_ ? std::optional<std::string>(play_.AnswerText()) : std::nullopt, changed);
  // The answer text lasts one Refresh unless ShowHint raises it again.
  show_text_ = false;
  return changed;
}

void NimboDisplay::Paint(Canvas& canvas) const {
  const Look& look = look_;
  if (skin_) {
    // The skin is read from the display's place on it, so its panel shows behind the content.
    canvas.Copy(*skin_, kSkinOrigin, {0, 0}, canvas.Width(), canvas.Height());
  } else {
    canvas.Fill({0, 0, canvas.Width(), canvas.Height()}, kPanelColor);
  }
  if (!look.state_shown) {
    PaintNotices(canvas, look.notices, kNoticeArea);
    return;
  }

  if (look.element >= 0) {
    if (look.picture) canvas.DrawTransparent(*look.picture, ElementPosition(look.element));
  } else {
    if (look.picture)
      canvas.StretchTransparent(*look.picture, kPictureOrigin, look.board_size.x, look.board_size.y);
    if (look.preview) canvas.StretchTransparent(*look.preview, kPictureOrigin, kPictureWidth, kPictureHeight);
  }

  // Over the pictures, under the marker; the answer text, drawn where the band lies, takes the
  // paint it shows in to itself.
  if (!look.text) PaintNotices(canvas, look.notices, kNoticeArea);
  if (look.marker)
    canvas.DrawTransparent(marker_icon_, {look.marker->x - kMarkerHotSpot, look.marker->y - kMarkerHotSpot});
  if (look.text)
    canvas.DrawText(*look.text, kAnswerTextRect, kAnswerFont, kAnswerRed, TextPlacement::kCentered);
}

bool UpdateDisplayPicture(NimboDisplay& display, bool requested, int32_t width, int32_t height,
                          PixelImage& picture) {
  const bool fresh = picture.width() != width || picture.height() != height;
  // Refresh runs only on request, so a size change alone redraws the same Look without advancing
  // the blink.
  const bool changed = requested && display.Refresh();
  if (!fresh && !changed) return false;
  if (fresh) picture = PixelImage(width, height);
  ImageCanvas canvas(picture);
  display.Paint(canvas);
  return true;
}

}  // namespace nimbo::ui
