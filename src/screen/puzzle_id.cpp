#include "screen/puzzle_id.h"

#include <algorithm>

#include "gfx/hash.h"
#include "screen/clue_lines.h"
#include "screen/match.h"
#include "screen/puzzle_file.h"

namespace nimbo {

namespace {

constexpr std::string_view kUnknown = "unknown";
constexpr Color kCluePanelColor = 0x5B6DFB;
constexpr int32_t kCluePanelMinPixels = 1000;
constexpr int32_t kVoteThreshold = 75;

bool VoteIsDue(platform::Input& input, const PixelImage& frame, Point origin, const ScanResults& s) {
  if (!s.PuzzleKnown && !s.HighlightCenters.empty() && s.HighlightCenters.front() != s.VotePoint &&
      CountColor(frame, kCluePanelColor, CluePanelRectAt(origin), 25) >= kCluePanelMinPixels) {
    return true;
  }
  // The backslash key forces a vote, even for a confirmed puzzle.
  return input.AsyncKeyState(platform::vk::kOem5) != 0;
}

}  // namespace

std::optional<std::string> ReadPuzzleFile(platform::Files& files) {
  return files.ReadAtMost(files.Join(files.ProgramFolder(), "mps.txt"), kMaxPuzzleFileBytes);
}

std::string PictureKey(const PixelImage& frame, Point origin) {
  uint32_t hash = kNoHash;
  HashBitmap(ImageView(frame, PictureRegionRectAt(origin)), &hash);
  return HashKey(hash);
}

void VoteForPuzzle(platform::Files& files, const QuestionLines& questions, ScanResults& s) {
  // A vote forced without a highlight keeps the last vote point.
  if (!s.HighlightCenters.empty()) s.VotePoint = s.HighlightCenters.front();
  const auto file = ReadPuzzleFile(files);
  s.VotePending = false;
  if (!file) return;

  // The votes of each record that matches a clue line at all, sorted by its key, so that each
  // line of the file finds its key's votes by a binary search. Only matching records' keys are
  // kept.
  struct Votes {
    std::string key;
    int32_t count;
  };
  std::vector<Votes> votes;
  questions([&](std::string_view question) {
    const std::string value = ValuePart(question);
    int32_t count = 0;
    for (const std::string& clue : s.ClueLines)
      count += SignatureSimilar(value, clue, kVoteThreshold) ? 1 : 0;
    if (count > 0) votes.push_back({std::string(LineKey(question)), count});
  });
  std::stable_sort(votes.begin(), votes.end(), [](const Votes& a, const Votes& b) { return a.key < b.key; });
  const auto winner = VoteWinner(*file, [&](std::string_view key) {
    auto it = std::lower_bound(votes.begin(), votes.end(), key,
                               [](const Votes& v, std::string_view k) { return v.key < k; });
    int64_t total = 0;
    for (; it != votes.end() && it->key == key; ++it) total += it->count;
    return total;
  });
  if (!winner) return;
  s.PuzzleKey = *winner;
  s.PuzzleKnown = true;
}

std::string IdentifyPuzzle(platform::Input& input, platform::Files& files, const QuestionLines& questions,
                           const PixelImage& frame, Point origin, ScanResults& s) {
  if (VoteIsDue(input, frame, origin, s)) VoteForPuzzle(files, questions, s);
  std::string key = PictureKey(frame, origin);
  if (s.PuzzleKey == kUnknown) {
    s.PuzzleKnown = false;
  } else if (s.PuzzleKnown && s.PuzzleKey.find("0x") != std::string::npos) {
    // A confirmed picture key stands in for a hash that cannot be made now.
    key = s.PuzzleKey;
  }
  if (key == kUnknown) return key;
  if (!s.PuzzleKnown) {
    // An unlisted picture key becomes the puzzle key itself, unconfirmed.
    const auto file = ReadPuzzleFile(files);
    const auto found = file ? LookUpPictureKey(*file, key) : std::nullopt;
    s.PuzzleKnown = found.has_value();
    s.PuzzleKey = found.value_or(key);
  }
  return key;
}

}  // namespace nimbo
