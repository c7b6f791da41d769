// The comparison of clue-line signatures, and the record lines they are stored in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nimbo {

// True when at least `threshold` percent of b's tokens occur inside a's row of the same order.
bool SignatureSimilar(std::string_view a, std::string_view b, int32_t threshold);

// Split of a record line at its first ':'.
std::string KeyPart(std::string_view line);
std::string ValuePart(std::string_view line);

}  // namespace nimbo
