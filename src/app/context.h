// The one owner of the program's process-wide state. Each test makes a fresh Context; the
// play loop, the scan, the engine and the executor receive it explicitly.
#pragma once

#include <atomic>

#include "engine/play_state.h"
#include "input/random.h"
#include "platform/platform.h"
#include "questions/questions.h"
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

  // The input's generator and RandomIndex's state, with the hook its argument check raises.
  RandomState random;
};

}  // namespace nimbo
