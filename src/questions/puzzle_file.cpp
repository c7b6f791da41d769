/*
 * Walks the bytes of a puzzle file line by line and answers questions about the lines that hold a
 * colon: which key names a picture, which key wins a vote, and whether the file names any puzzle
 * at all. ForEachPuzzleLine is the shared walk, and each query stops it early by returning false
 * from its callback.
 */
#include "questions/puzzle_file.h"

namespace nimbo {

namespace {

constexpr size_t kVoteLineMinLength = 6;

bool HasColon(std::string_view s) {
  return s.find(':') != std::string_view::npos;
}

}  // namespace

void ForEachPuzzleLine(std::string_view bytes, const std::function<bool(std::string_view)>& line) {
  while (!bytes.empty()) {
    const size_t lf = bytes.find('\n');
    std::string_view text = bytes.substr(0, lf);
    // Only a CR that comes before an LF is removed, and everything from the first NUL byte is
    // dropped. For example, "a:b\0junk\r\n" yields "a:b".
    if (lf != std::string_view::npos && !text.empty() && text.back() == '\r') text.remove_suffix(1);
    text = text.substr(0, text.find('\0'));
    // A last line with no newline ends the walk after its callback runs, and a trailing newline
    // leaves no empty final line.
    if (!line(text) || lf == std::string_view::npos) return;
    bytes.remove_prefix(lf + 1);
  }
}

std::string_view LineKey(std::string_view line) {
  const size_t colon = line.find(':');
  return colon == std::string_view::npos ? std::string_view() : line.substr(0, colon);
}

bool CountsForVote(std::string_view line) {
  return line.size() >= kVoteLineMinLength && HasColon(line);
}

std::optional<std::string> LookUpPictureKey(std::string_view bytes, std::string_view picture_key) {
  std::optional<std::string> found;
  ForEachPuzzleLine(bytes, [&](std::string_view line) {
    // The first line with a colon that contains picture_key anywhere, its key part included, gives
    // the answer.
    if (line.empty() || !HasColon(line) || line.find(picture_key) == std::string_view::npos) return true;
    found = std::string(LineKey(line));
    return false;
  });
  return found;
}

std::optional<std::string> VoteWinner(std::string_view bytes,
                                      const std::function<int64_t(std::string_view key)>& votes_for) {
  std::string_view best;
  int64_t best_votes = 0;
  ForEachPuzzleLine(bytes, [&](std::string_view line) {
    if (!CountsForVote(line)) return true;
    const std::string_view key = LineKey(line);
    const int64_t votes = votes_for(key);
    // The comparison is strict, so on a tie the earlier line keeps the lead.
    if (votes > best_votes) {
      best = key;
      best_votes = votes;
    }
    return true;
  });
  // When every line has zero or negative votes, there is no winner.
  if (best_votes <= 0) return std::nullopt;
  return std::string(best);
}

bool NamesAPuzzle(std::string_view bytes) {
  bool named = false;
  ForEachPuzzleLine(bytes, [&](std::string_view line) {
    // The walk stops at the first line with a colon, and empty input gives false.
    named = HasColon(line);
    return !named;
  });
  return named;
}

}  // namespace nimbo
