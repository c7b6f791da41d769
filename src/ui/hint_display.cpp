#include "ui/hint_display.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/paint.h"

namespace nimbo::ui {
namespace {

constexpr int kPlayAgainPosition = 46;
constexpr int kLastElementPosition = 46;
constexpr int32_t kMarkerSize = 23;
constexpr int32_t kMarkerHotSpot = 12;
// With AlwaysHint on, the marker blinks until the paint that finds the count above this.
constexpr int32_t kBlinkPaints = 5;
constexpr Color kAnswerRed = MakeColor(255, 0, 0);

// The marker picture when the resources have none: a red pointer on white, tip at the bottom.
PixelImage DrawnMarker() {
  PixelImage icon(kMarkerSize, kMarkerSize, kTransparentWhite);
  const int32_t mid = kMarkerSize / 2;
  for (int32_t y = 0; y < kMarkerSize; ++y) {
    const int32_t half = (kMarkerSize - 1 - y) / 2;
    FillRect(icon, {mid - half, y, mid + half, y}, kAnswerRed);
  }
  return icon;
}

int32_t RectWidth(const Rect& r) {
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
  return {std::min(RectWidth(board_rect), kPictureWidth), std::min(RectHeight(board_rect), kPictureHeight)};
}

Point NimboDisplay::MapToBoardPicture(Point p, const Rect& board_rect) {
  const int32_t w = RectWidth(board_rect);
  const int32_t h = RectHeight(board_rect);
  // A rectangle without area has no picture to scale onto; keep the point unscaled.
  const double sx = w > 0 ? static_cast<double>(std::min(w, kPictureWidth)) / w : 1.0;
  const double sy = h > 0 ? static_cast<double>(std::min(h, kPictureHeight)) / h : 1.0;
  return {static_cast<int32_t>(std::trunc((p.x - board_rect.left) * sx + kPictureOrigin.x)),
          static_cast<int32_t>(std::trunc((p.y - board_rect.top) * sy + kPictureOrigin.y))};
}

void NimboDisplay::SetState(const StateString& state) {
  state_ = state;
  repaint_();
}

void NimboDisplay::ShowHint(const std::vector<ActionCode>& actions) {
  paint_count_ = 0;
  marker_ = kNoAnswer;
  if (!actions.empty()) {
    const ActionCode code = actions.front();
    if (code == kClickAnswerPoint) {
      const Point answer = play_.AnswerPoint();
      if (answer != kNoAnswer) marker_ = MapToBoardPicture(answer, scan_.BoardPictureRect);
    } else if (code == kTypeAnswer) {
      show_text_ = true;
    } else {
      marker_ = ElementPosition(code);
    }
  }
  // A marker placed again at the same point keeps blinking evenly.
  if (marker_ != previous_marker_) blink_ = false;
  previous_marker_ = marker_;
  repaint_();
}

void NimboDisplay::Paint(Canvas& canvas) {
  if (skin_) {
    canvas.Copy(*skin_, kSkinOrigin, {0, 0}, canvas.Width(), canvas.Height());
  } else {
    canvas.Fill({0, 0, canvas.Width(), canvas.Height()}, kPanelColor);
  }
  if (state_.empty()) {
    PaintNotices(canvas, notices_.Texts(), kNoticeArea);
    return;
  }

  const ScanResults& scan = scan_;
  const auto end = state_.begin() + std::min<size_t>(state_.size(), kLastElementPosition + 1);
  const auto found = std::find(state_.begin(), end, 'X');
  if (found != end) {
    const auto n = static_cast<size_t>(found - state_.begin());
    if (scan.ElementImages[n])
      canvas.DrawTransparent(*scan.ElementImages[n], ElementPosition(static_cast<int>(n)));
  } else {
    if (scan.BoardPicture) {
      const Point size = BoardPictureSize(scan.BoardPictureRect);
      canvas.StretchTransparent(*scan.BoardPicture, kPictureOrigin, size.x, size.y);
    }
    if (scan.CursorPreviewShown && capture_.CursorPreview) {
      canvas.StretchTransparent(*capture_.CursorPreview, kPictureOrigin, kPictureWidth, kPictureHeight);
    }
  }

  // Over the pictures, under the marker; the answer text, drawn where the band lies, takes the
  // paint it shows in to itself.
  if (!show_text_) PaintNotices(canvas, notices_.Texts(), kNoticeArea);

  const bool always_hint = settings_.AlwaysHint;
  if (marker_.x > -1 && marker_.y > -1) {
    const bool hidden = scan.CursorPreviewShown || (blink_ && always_hint);
    if (!hidden)
      canvas.DrawTransparent(marker_icon_, {marker_.x - kMarkerHotSpot, marker_.y - kMarkerHotSpot});
    if (paint_count_ > kBlinkPaints || !always_hint) marker_ = kNoAnswer;
  }
  ++paint_count_;
  blink_ = !blink_;

  if (show_text_) {
    canvas.DrawText(play_.AnswerText(), kAnswerTextRect, kAnswerFont, kAnswerRed, TextPlacement::kCentered);
  }
  show_text_ = false;
}

}  // namespace nimbo::ui
