// The puzzle file against a plain reading of its rules: the lines, the picture lookup, the
// vote's winner and the updater's check all agree with it.
#include <optional>
#include <string>
#include <vector>

#include "fuzz_helper.h"
#include "questions/puzzle_file.h"

namespace {

// Text mode: LF ends a line, a CR before it is dropped, and a NUL ends the line's text.
std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = bytes.size();
    std::string line(bytes.substr(start, end - start));
    if (!last && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line.substr(0, line.find('\0')));
    start = end + 1;
  }
  return lines;
}

std::string Key(const std::string& line) {
  const size_t colon = line.find(':');
  return colon == std::string::npos ? std::string() : line.substr(0, colon);
}

// Votes that depend on the key alone, as the program's do.
int64_t VotesFor(std::string_view key) {
  int64_t sum = 0;
  for (const char c : key) sum += static_cast<unsigned char>(c);
  return sum % 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace nimbo;
  const auto parts = fuzz::Parts(fuzz::AsText(data, size), 2);
  const std::string_view picture_key = parts[0].substr(0, 16);
  const std::string_view file = parts[1];
  const std::vector<std::string> lines = Lines(file);

  std::vector<std::string> seen;
  ForEachPuzzleLine(file, [&](std::string_view line) {
    seen.emplace_back(line);
    return true;
  });
  NIMBO_FUZZ_CHECK(seen == lines);

  std::optional<std::string> found;
  std::optional<std::string> winner;
  int64_t best = 0;
  bool named = false;
  for (const std::string& line : lines) {
    const bool has_colon = line.find(':') != std::string::npos;
    named = named || has_colon;
    if (!found && !line.empty() && has_colon && line.find(picture_key) != std::string::npos)
      found = Key(line);
    if (line.size() >= 6 && has_colon && VotesFor(Key(line)) > best) {
      best = VotesFor(Key(line));
      winner = Key(line);
    }
  }
  NIMBO_FUZZ_CHECK(LookUpPictureKey(file, picture_key) == found);
  NIMBO_FUZZ_CHECK(VoteWinner(file, VotesFor) == winner);
  NIMBO_FUZZ_CHECK(NamesAPuzzle(file) == named);
  return 0;
}
