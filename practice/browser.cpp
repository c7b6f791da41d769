#include "practice/browser.h"

#include <algorithm>

namespace nimbo::practice {

namespace {

constexpr int32_t kManagerBorder = 2;
constexpr int32_t kManagerTitle = 24;
static_assert(kManagerBorder < kChromeBorder && kManagerTitle < kChromeTop);

}  // namespace

BrowserWindow::BrowserWindow(sim::Desktop& desktop, const BrowserSetup& setup)
    : desktop_(desktop),
      view_(setup.game, setup.rect.width(), setup.rect.height(), setup.zoom_percent, setup.scale_percent) {
  sim::WindowAttributes frame;
  frame.class_name = kFrameClass;
  frame.title = kWindowTitle;
  frame.rect = setup.rect;
  frame.client = this;
  if (setup.page_window == PageWindow::kDrawnInFrame) {
    // The window manager's thin border and title bar; the rest of the chrome is the browser's own,
    // the same border on the left, right and bottom of its page as Chromium draws.
    frame.class_name = kX11BrowserClass;
    frame.frame = {kManagerBorder, kManagerTitle, kManagerBorder, kManagerBorder};
    frame_ = desktop_.CreateWindow(frame);
    return;
  }
  frame_ = desktop_.CreateWindow(frame);
  sim::WindowAttributes page;
  page.class_name = kPageClass;
  page.title = "";
  page.parent = frame_;
  page.rect = {setup.rect.left + kChromeBorder, setup.rect.top + kChromeTop, setup.rect.right - kChromeBorder,
               setup.rect.bottom - kChromeBorder};
  page_ = desktop_.CreateWindow(page);
}

BrowserWindow::~BrowserWindow() {
  if (desktop_.Exists(frame_)) desktop_.DestroyWindow(frame_);
}

void BrowserWindow::OnResize(int32_t width, int32_t height) {
  view_.Resize(width, height);
  // Windows does not move or size children with their parent; the browser does it itself.
  if (page_ == platform::kNoWindow) return;
  if (const auto r = desktop_.WindowRect(frame_)) {
    desktop_.MoveWindow(page_, {r->left + kChromeBorder, r->top + kChromeTop,
                                std::max(r->right - kChromeBorder, r->left + kChromeBorder),
                                std::max(r->bottom - kChromeBorder, r->top + kChromeTop)});
  }
}

void BrowserWindow::OnTime(uint32_t now_ms) {
  if (view_.Tick(now_ms)) desktop_.Invalidate(frame_);
}

}  // namespace nimbo::practice
