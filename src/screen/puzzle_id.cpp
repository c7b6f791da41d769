#include "screen/puzzle_id.h"

#include "gfx/hash.h"
#include "questions/clue_lines.h"
#include "questions/puzzle_file.h"
#include "screen/match.h"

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

std::string PictureKey(const PixelImage& frame, Point origin, HashMemo* memo) {
  const ImageView region(frame, PictureRegionRectAt(origin));
  uint32_t hash = kNoHash;
  if (memo != nullptr) {
    hash = memo->Hash(region);
  } else {
    HashBitmap(region, &hash);
  }
  return HashKey(hash);
}

std::unordered_map<std::string_view, int64_t> VoteCounts(const IndexedLines& lines,
                                                         std::span<const std::string> clue_lines) {
  // Every clue line's similar records, found through the index (the same records a comparison
  // with every record accepts), each counting one vote for its key.
  std::unordered_map<std::string_view, int64_t> votes;
  for (const auto& similar : lines.index.SimilarEach(clue_lines, kVoteThreshold, lines.line_at)) {
    for (const uint32_t r : similar) ++votes[LineKey(lines.line_at(r))];
  }
  return votes;
}

void VoteForPuzzle(platform::Files& files, const QuestionLines& questions, ScanResults& s) {
  // A vote forced without a highlight keeps the last vote point.
  if (!s.HighlightCenters.empty()) s.VotePoint = s.HighlightCenters.front();
  const auto file = ReadPuzzleFile(files);
  s.VotePending = false;
  if (!file) return;

  std::optional<std::string> winner;
  questions([&](const IndexedLines& lines) {
    // The keys are views into the lent lines: decide while they are lent.
    const auto votes = VoteCounts(lines, s.ClueLines);
    winner = VoteWinner(*file, [&](std::string_view key) {
      const auto it = votes.find(key);
      return it == votes.end() ? int64_t{0} : it->second;
    });
  });
  if (!winner) return;
  s.PuzzleKey = *winner;
  s.PuzzleKnown = true;
}

std::string IdentifyPuzzle(platform::Input& input, platform::Files& files, const QuestionLines& questions,
                           const PixelImage& frame, Point origin, ScanResults& s, HashMemo* memo) {
  if (VoteIsDue(input, frame, origin, s)) VoteForPuzzle(files, questions, s);
  std::string key = PictureKey(frame, origin, memo);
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
