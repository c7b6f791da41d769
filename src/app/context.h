// The one owner of the program's process-wide state. Each test makes a fresh Context; the
// play loop, the scan, the engine and the executor receive it explicitly.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/play_state.h"
#include "engine/questions.h"
#include "input/random.h"
#include "platform/platform.h"
#include "screen/model.h"
#include "settings/settings.h"

namespace nimbo {

struct Context {
  explicit Context(platform::Platform p) : platform(p) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  platform::Platform platform;
  // The program's own main window: never a game window candidate.
  platform::WindowHandle main_window = platform::kNoWindow;

  Settings settings;
  PlayState play;
  QuestionDb questions;
  // Set by the question load on the updater's thread, read by every scan.
  std::atomic<bool> questionsLoaded{false};

  ScanResults scan;
  AreaSearchState area;
  CaptureState capture;

  Random random;
  // RandomIndex answers mirror images on alternate calls.
  bool random_mirror = false;

  // Shows a message box with this text and caption; RandomIndex's argument check is its only
  // user. The Windows program sets it; empty shows nothing.
  std::function<void(const std::string& text, const std::string& caption)> ShowMessage;
};

}  // namespace nimbo
