#include "practice/browser_view.h"

#include <algorithm>
#include <tuple>

#include "gfx/geometry.h"
#include "gfx/resample.h"
#include "platform/platform.h"
#include "practice/draw.h"
#include "practice/paint.h"
#include "ui/bitmap_font.h"

namespace nimbo::practice {

namespace {

constexpr uint16_t kVkZero = 0x30;
constexpr uint16_t kVkControl = 0x11;
constexpr uint16_t kVkPlus = 0xBB;   // VK_OEM_PLUS
constexpr uint16_t kVkMinus = 0xBD;  // VK_OEM_MINUS
constexpr int kMinZoom = 50;
constexpr int kMaxZoom = 200;

}  // namespace

BrowserView::BrowserView(const GameOptions& options, int32_t width, int32_t height, int zoom_percent,
                         int scale_percent)
    : game_(options),
      width_(width),
      height_(height),
      zoom_percent_(std::clamp(zoom_percent, kMinZoom, kMaxZoom)),
      scale_percent_(std::clamp(scale_percent, kMinScale, kMaxScale)) {}

WinRect BrowserView::PageArea() const {
  return {kChromeBorder, kChromeTop, std::max(width_ - kChromeBorder, kChromeBorder),
          std::max(height_ - kChromeBorder, kChromeTop)};
}

Point BrowserView::ToWindow(Point game_point) const {
  return {kChromeBorder + game_point.x * Magnification() / kMagnificationDenominator,
          kChromeTop + game_point.y * Magnification() / kMagnificationDenominator};
}

std::optional<Point> BrowserView::ToGame(Point window_pt) const {
  const WinRect area = PageArea();
  if (window_pt.x < area.left || window_pt.x >= area.right || window_pt.y < area.top ||
      window_pt.y >= area.bottom) {
    return std::nullopt;
  }
  return Point{(window_pt.x - area.left) * kMagnificationDenominator / Magnification(),
               (window_pt.y - area.top) * kMagnificationDenominator / Magnification()};
}

void BrowserView::DrawChrome(PixelImage& canvas) const {
  const Color frame = MakeColor(222, 225, 230);
  // The frame shows around the page area; the page covers the rest.
  const WinRect page = PageArea();
  FillRect(canvas, {0, 0, width_ - 1, page.top - 1}, frame);
  FillRect(canvas, {0, page.top, page.left - 1, height_ - 1}, frame);
  FillRect(canvas, {page.right, page.top, width_ - 1, height_ - 1}, frame);
  FillRect(canvas, {page.left, page.bottom, page.right - 1, height_ - 1}, frame);
  FillRect(canvas, {0, 0, width_ - 1, 0}, MakeColor(150, 155, 165));
  // One tab and the address bar.
  FillRoundRect(canvas, {12, 8, 252, 40}, 6, MakeColor(250, 250, 252));
  FillRect(canvas, {12, 30, 252, 40}, MakeColor(250, 250, 252));
  ui::DrawText(canvas, 24, 17, kWindowTitle, MakeColor(50, 55, 65), 1);
  FillRect(canvas, {0, 40, width_ - 1, kChromeTop - 2}, MakeColor(250, 250, 252));
  FillRoundRect(canvas, {96, 47, std::max(width_ - 96, 200), 71}, 10, MakeColor(236, 238, 242));
  ui::DrawText(canvas, 112, 55, "practice.crosswordcove.test/game", MakeColor(70, 75, 85), 1);
  for (int i = 0; i < 3; ++i) FillCircle(canvas, {24 + i * 24, 59}, 6, MakeColor(190, 195, 205));
  FillRect(canvas, {0, kChromeTop - 1, width_ - 1, kChromeTop - 1}, MakeColor(190, 195, 205));
}

void BrowserView::Paint(PixelImage& canvas) {
  DrawChrome(canvas);
  const WinRect area = PageArea();
  const int32_t page_w = area.width();
  const int32_t page_h = area.height();
  if (page_w <= 0 || page_h <= 0) return;
  if (Magnification() == kMagnificationDenominator) {
    DrawPageAt(game_, canvas, {area.left, area.top, area.right - 1, area.bottom - 1}, game_page_);
    return;
  }
  // The game pixels the page area shows at this magnification, drawn at 100 % and magnified
  // onto the page. A zoom alone takes
  // the game pixel under each page pixel; a display scaling smooths, as a browser does when it
  // scales a canvas that was drawn at 100 %.
  const int32_t w = std::max(page_w * kMagnificationDenominator / Magnification() + 1, 1);
  const int32_t h = std::max(page_h * kMagnificationDenominator / Magnification() + 1, 1);
  PixelImage unzoomed(w, h);
  DrawPage(game_, unzoomed);
  ScaledBlit(canvas, unzoomed, {area.left, area.top}, PixelRectOf(area), Magnification(),
             kMagnificationDenominator,
             scale_percent_ == 100 ? ScaleFilter::kNearest : ScaleFilter::kBilinear);
}

void BrowserView::MouseMove(Point window_pt) {
  if (const auto p = ToGame(window_pt))
    game_.MouseMove(*p);
  else
    game_.MouseMove({-1, -1});
}

void BrowserView::MouseButton(int button, bool down, Point window_pt) {
  if (button != platform::vk::kLButton) return;
  const auto p = ToGame(window_pt);
  if (down) {
    press_ = p;
    return;
  }
  // A click is a press and a release on the page; the release point decides, as in a browser.
  if (press_ && p) game_.Click(*p);
  press_.reset();
}

void BrowserView::Key(uint16_t vk, bool down) {
  if (vk == kVkControl) {
    ctrl_down_ = down;
    return;
  }
  if (!down) return;
  if (ctrl_down_) {
    if (vk == kVkZero) {
      zoom_percent_ = 100;
      game_.NoteZoomReset();
    } else if (vk == kVkPlus || vk == kVkMinus) {
      zoom_percent_ = std::clamp(zoom_percent_ + (vk == kVkPlus ? 10 : -10), kMinZoom, kMaxZoom);
    }
    return;
  }
  game_.KeyDown(vk);
}

void BrowserView::Resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
}

bool BrowserView::Tick(uint32_t now_ms) {
  // Time changes the picture only when it moves the game to another screen or phase.
  auto look = [this] { return std::tuple(game_.screen(), game_.overlay(), game_.leaving()); };
  const auto before = look();
  game_.Tick(now_ms);
  return look() != before;
}

}  // namespace nimbo::practice
