// The hint display: what the program sees and what it would do next. It shows the picture of
// the element the decision would press, or else a reduced board picture (with the magnified
// cursor area while Ctrl is held), a red marker where the next click lands and the answer text
// when the next action types it. The window system owns the control; this class keeps its
// state and paints it on a Canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/play_state.h"
#include "platform/platform.h"
#include "screen/model.h"
#include "settings/settings.h"
#include "ui/canvas.h"
#include "ui/main_window.h"
#include "ui/notices.h"

namespace nimbo::ui {

class NimboDisplay {
 public:
  static constexpr int kMarkerBitmap = 158;
  // The display sits on the skin's DISPLAY panel, so the skin behind it starts at its place.
  static constexpr Point kSkinOrigin{kDisplayPlace.left, kDisplayPlace.top};
  // The board picture and the cursor preview are drawn from here, the board at most this big.
  static constexpr Point kPictureOrigin{1, 6};
  static constexpr int32_t kPictureWidth = 210;
  static constexpr int32_t kPictureHeight = 150;
  static constexpr WinRect kAnswerTextRect{25, 134, 185, 198};
  // The notices' band lies over the skin's DISPLAY panel, whose right border the display
  // reaches past.
  static constexpr WinRect kNoticeArea{0, 0, 215, 180};
  // The answer's letters: Arial bold in a cell 20 pixels high.
  static constexpr Font kAnswerFont{"Arial", 20, 700, FontHeight::kCell};
  // Drawn where the skin is missing (the simulated desktop ships none).
  static constexpr Color kPanelColor = MakeColor(0x1E, 0x2C, 0x48);

  // Loads the skin and the marker from the resources. The display shows the answer of `play`,
  // the pictures of `scan` and `capture`, blinks its marker with AlwaysHint of `settings` and
  // shows the `notices` in a band at its bottom, each read when a hint is shown or the display
  // refreshes. `repaint` asks the window system to repaint the whole display: Refresh is expected
  // to follow, once for any number of requests before it (as Windows paints once for many
  // invalidations), and Paint whenever Refresh says the picture changed.
  NimboDisplay(platform::Resources& resources, const PlayState& play, const ScanResults& scan,
               const CaptureState& capture, const Settings& settings, const NoticeBoard& notices,
               std::function<void()> repaint);

  void SetState(const StateString& state);
  // Looks at the first code only: places the marker or raises the answer text.
  void ShowHint(const std::vector<ActionCode>& actions);
  // One paint's worth of the display's own state: takes what it shows now (the pictures, the
  // marker, the answer text, the notices), then moves its blinking and its once-only parts on
  // as a paint does. True when the picture differs from the one the last Refresh took, so the
  // window must repaint; false when a repaint would draw the same pixels again.
  bool Refresh();
  // The paint handler: draws what the last Refresh took, changing nothing, as often as the window
  // system asks (an uncovered display included); `canvas` has the display's client size.
  void Paint(Canvas& canvas) const;

  // ElementPositions: where the element picture of a state position is drawn, which is also
  // where the marker of that position's ActionCode sits.
  static Point ElementPosition(int position);
  // A window point on the board picture as the display draws it from `board_rect`.
  static Point MapToBoardPicture(Point window_point, const Rect& board_rect);
  // The size the board picture taken from `board_rect` is drawn at.
  static Point BoardPictureSize(const Rect& board_rect);

  const StateString& state() const { return state_; }
  // The pixels Paint draws: the picture the last Refresh took.
  struct Look {
    bool state_shown = false;
    // The element whose picture shows, or -1 for the board picture.
    int element = -1;
    std::optional<PixelImage> picture;  // the element's, or the board's
    Point board_size;                   // the board picture as drawn
    std::optional<PixelImage> preview;  // the cursor preview over the board
    std::vector<std::string> notices;
    std::optional<Point> marker;  // where the marker icon's hot spot is drawn
    std::optional<std::string> text;
    friend bool operator==(const Look&, const Look&) = default;
  };
  const Look& look() const { return look_; }
  Point marker() const { return marker_; }
  int32_t paint_count() const { return paint_count_; }
  bool blink_phase() const { return blink_; }
  bool show_text() const { return show_text_; }

 private:
  const PlayState& play_;
  const ScanResults& scan_;
  const CaptureState& capture_;
  const Settings& settings_;
  const NoticeBoard& notices_;
  std::function<void()> repaint_;
  std::optional<PixelImage> skin_;
  PixelImage marker_icon_;
  StateString state_;
  Point marker_{-1, -1};
  int32_t paint_count_ = 0;
  bool blink_ = false;
  Point previous_marker_{0, 0};
  bool show_text_ = false;
  Look look_;
};

// For a window that keeps the display's picture as an image (the simulated and X11 ones): refreshes
// the display when `requested`, and draws it into `picture`, made `width` x `height`, when its
// look or the size changed. True when it drew: the window must show the picture again.
bool UpdateDisplayPicture(NimboDisplay& display, bool requested, int32_t width, int32_t height,
                          PixelImage& picture);

}  // namespace nimbo::ui
