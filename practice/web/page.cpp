/*
 * Adapts browser input to the Game and turns the game's drawn page into canvas bytes. The pointer,
 * button and key handlers map canvas points and key names into game calls and set dirty_ when the
 * picture may have changed; Tick does so only when the screen, the overlay or the leaving phase
 * changes. Frame() redraws and converts only while dirty_ is set or nothing has been drawn yet,
 * then clears dirty_, so a caller can poll dirty() and fetch pixels only when they changed.
 */
#include "practice/web/page.h"

#include <cstdio>
#include <tuple>

#include "practice/draw.h"
#include "practice/scenes.h"

namespace nimbo::practice {

namespace {

bool OnPage(Point p) {
  // Right and bottom bounds are exclusive: x must lie in 0 .. kPageWidth - 1.
  return p.x >= 0 && p.y >= 0 && p.x < kPageWidth && p.y < kPageHeight;
}

}  // namespace

std::optional<uint16_t> VirtualKeyOfKeyName(std::string_view key) {
  if (key == "Backspace") return kVkBack;
  if (key.size() == 1) {
    const char c = key[0];
    // Letters of either case become the capital's code, so "q" gives 'Q'; digits, punctuation and
    // names such as "Enter" give nullopt.
    if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(c);
  }
  return std::nullopt;
}

std::optional<WebPage> WebPage::AtScreen(std::string_view name) {
  WebPage page(SceneOptions());
  if (!SetUpScene(page.game_, name)) return std::nullopt;
  return page;
}

void WebPage::MouseMove(Point canvas_pt) {
  // Buttons light up under the pointer.
  const Point before = game_.pointer();
  // A point off the page goes to the game as (-1, -1), outside every page coordinate.
  game_.MouseMove(OnPage(canvas_pt) ? canvas_pt : Point{-1, -1});
  // Moving the pointer within one place the game keeps unchanged does not ask for a redraw.
  if (game_.pointer() != before) dirty_ = true;
}

void WebPage::PrimaryButton(bool down, Point canvas_pt) {
  const std::optional<Point> p = OnPage(canvas_pt) ? std::optional(canvas_pt) : std::nullopt;
  if (down) {
    // A press off the page is stored as nullopt, so its release, wherever it falls, clicks
    // nothing.
    press_ = p;
    return;
  }
  // A click is a press and a release on the page; the release point decides, as in a browser.
  if (press_ && p) {
    // One Click per release, at the release point, whatever lies under the press point.
    game_.Click(*p);
    dirty_ = true;
  }
  press_.reset();
}

void WebPage::Key(std::string_view key_name) {
  // Ignored keys reach neither the game nor dirty_.
  if (const auto vk = VirtualKeyOfKeyName(key_name)) {
    game_.KeyDown(*vk);
    dirty_ = true;
  }
}

void WebPage::SetZoom(int percent) {
  // Only the step from another zoom to 100 counts: 150, 100, 100 counts one reset. dirty_ is not
  // set, as the zoom does not change what is drawn.
  if (percent == 100 && zoom_percent_ != 100) game_.NoteZoomReset();
  zoom_percent_ = percent;
}

void WebPage::Tick(uint32_t now_ms) {
  // Time changes the picture only when it moves the game to another screen or phase.
  auto look = [this] { return std::tuple(game_.screen(), game_.overlay(), game_.leaving()); };
  const auto before = look();
  game_.Tick(now_ms);
  if (look() != before) dirty_ = true;
}

const std::vector<uint8_t>& WebPage::Frame() {
  if (dirty_ || rgba_.empty()) {
    // The page image is made once, on the first frame, and drawn over after that.
    if (!page_.valid()) page_ = PixelImage(kPageWidth, kPageHeight);
    DrawPage(game_, page_);
    rgba_.resize(static_cast<size_t>(kPageWidth) * kPageHeight * 4);
    uint8_t* out = rgba_.data();
    for (int32_t y = 0; y < kPageHeight; ++y) {
      const uint8_t* row = page_.Row(y);
      // Each 3-byte source pixel is written with its bytes reversed and alpha 255, so rgba_ holds
      // kPageWidth x kPageHeight x 4 bytes.
      for (int32_t x = 0; x < kPageWidth; ++x, out += 4, row += 3) {
        out[0] = row[2];
        out[1] = row[1];
        out[2] = row[0];
        out[3] = 0xFF;
      }
    }
    dirty_ = false;
  }
  return rgba_;
}

std::string WebPage::Counters() const {
  const GameStats& s = game_.stats();
  // snprintf cuts the text short at 511 characters rather than overrunning; games_started reports
  // the puzzles_opened count.
  char text[512];
  std::snprintf(
      text, sizeof(text),
      "puzzles_solved=%d\nwords_right=%d\nwords_wrong=%d\nclicks_on_nothing=%d\noverlays_closed=%d\n"
      "games_started=%d\nzoom_resets=%d\nclicks=%d\nletters_typed=%d\nzoom_percent=%d\n",
      s.puzzles_solved, s.words_right, s.words_wrong, s.clicks_on_nothing, s.overlays_closed,
      s.puzzles_opened, s.zoom_resets, s.clicks, s.letters_typed, zoom_percent_);
  return text;
}

}  // namespace nimbo::practice
