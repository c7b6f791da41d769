// The puzzle file ("mps.txt"): lines of a puzzle key, a ':' and any text. Read afresh at every
// use, so a replaced file takes effect at once; parsed in place, line by line, so that a read
// costs the file's bytes and nothing per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nimbo {

// The largest puzzle file read: the server's is well under a megabyte. A larger one reads as
// a missing file (no names, no lookup hit).
constexpr size_t kMaxPuzzleFileBytes = size_t{16} << 20;

// Calls `line` with every line as text mode reads it: a line ends at LF or CR LF, neither being
// part of it, and its text ends at its first NUL, as a C string's would. Stops when `line`
// returns false.
void ForEachPuzzleLine(std::string_view bytes, const std::function<bool(std::string_view)>& line);

// The text before the first ':' (empty without one), as KeyPart, without a copy.
std::string_view LineKey(std::string_view line);

// A line takes part in a vote when it is at least 6 characters long and holds a ':'.
bool CountsForVote(std::string_view line);

// The key of the first line that holds `picture_key`, is not empty and holds a ':'; nullopt
// when no line does.
std::optional<std::string> LookUpPictureKey(std::string_view bytes, std::string_view picture_key);

// The vote's winner: the key of the first vote line whose key has the most votes, provided
// that is more than 0. Every line counts on its own, so equal keys on two lines tie and the
// earlier one wins, as a name would.
std::optional<std::string> VoteWinner(std::string_view bytes,
                                      const std::function<int64_t(std::string_view key)>& votes_for);

// Whether the bytes could be a puzzle file: some line holds a ':'.
bool NamesAPuzzle(std::string_view bytes);

}  // namespace nimbo
