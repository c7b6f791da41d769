#include "input/random.h"

namespace nimbo {

namespace {
constexpr int32_t kMaxRandomCount = 30000;
}  // namespace

int32_t RandomIndex(RandomState& random, platform::Clock& clock, int32_t n) {
  if (n < 1 || n > kMaxRandomCount) {
    if (random.ShowMessage) random.ShowMessage("invalid random input", "bad random");
  }
  random.generator.Seed(static_cast<uint32_t>(clock.UnixSeconds()));
  const int32_t r = random.generator.Next();
  // A count below 1 has no index to give; 0 keeps the caller inside a one-element list.
  const int32_t v = n > 0 ? r % n : 0;
  const int32_t result = random.mirror && n > 0 ? n - 1 - v : v;
  random.mirror = !random.mirror;
  return result;
}

}  // namespace nimbo
