// The pseudo-random generator the input code draws from: the C run-time's rand() sequence
// (values 0..32767), kept in the context so tests can seed it.
#pragma once

#include <cstdint>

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

}  // namespace nimbo
