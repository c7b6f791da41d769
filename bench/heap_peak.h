// The benchmark program's heap: bytes in use now, and the most in use since the last reset.
#pragma once

#include <cstddef>

namespace nimbo::bench {

size_t HeapInUse();
void ResetHeapPeak();
size_t HeapPeak();

}  // namespace nimbo::bench
