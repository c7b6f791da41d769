// The pseudo-random generator the input code draws from: the C run-time's rand() sequence
// (values 0..32767), kept in the program's state so tests can seed it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace nimbo {

class Random {
 public:
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  uint32_t state_ = 1;
};

// The generator with RandomIndex's memory and the one message it can raise.
struct RandomState {
  Random generator;
  // RandomIndex answers mirror images on alternate calls.
  bool mirror = false;
  // Shows a message box with this text and caption when RandomIndex gets a count it cannot
  // serve. The program sets it; empty shows nothing.
  std::function<void(const std::string& text, const std::string& caption)> ShowMessage;
};

// An index 0 <= i < n for n in 1..30000, reseeded from the clock's seconds at every call;
// alternate calls give mirror images (n - 1 - i). A count outside that range shows the
// "bad random" message; a count below 1 then gives 0.
int32_t RandomIndex(RandomState& random, platform::Clock& clock, int32_t n);

}  // namespace nimbo
