// The practice game's web page: WebPage behind a few C functions that page.js calls. Built with
// em++ only (the practice_web target), never by the native compiler.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "practice/web/page.h"

namespace {

std::unique_ptr<nimbo::practice::WebPage> g_page;
std::string g_counters;

}  // namespace

extern "C" {

// Opens the game: at the named screen, or playing from the start when `screen` is empty. False
// for an unknown screen name.
EMSCRIPTEN_KEEPALIVE int nimbo_open(const char* screen, uint32_t seed) {
  using nimbo::practice::WebPage;
  const std::string name = screen;
  if (name.empty()) {
    nimbo::practice::GameOptions options;
    options.seed = seed;
    g_page = std::make_unique<WebPage>(options);
    return 1;
  }
  auto page = WebPage::AtScreen(name);
  if (!page) return 0;
  g_page = std::make_unique<WebPage>(std::move(*page));
  return 1;
}

EMSCRIPTEN_KEEPALIVE void nimbo_mouse_move(int x, int y) {
  g_page->MouseMove({x, y});
}
EMSCRIPTEN_KEEPALIVE void nimbo_primary_button(int down, int x, int y) {
  g_page->PrimaryButton(down != 0, {x, y});
}
EMSCRIPTEN_KEEPALIVE void nimbo_key(const char* key_name) {
  g_page->Key(key_name);
}
EMSCRIPTEN_KEEPALIVE void nimbo_zoom(int percent) {
  g_page->SetZoom(percent);
}
EMSCRIPTEN_KEEPALIVE void nimbo_tick(uint32_t now_ms) {
  g_page->Tick(now_ms);
}

// The RGBA frame when the picture changed since the last call, else null.
EMSCRIPTEN_KEEPALIVE const uint8_t* nimbo_frame() {
  if (!g_page->dirty()) return nullptr;
  return g_page->Frame().data();
}

EMSCRIPTEN_KEEPALIVE const char* nimbo_counters() {
  g_counters = g_page->Counters();
  return g_counters.c_str();
}

}  // extern "C"
