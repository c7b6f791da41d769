#include "screen/puzzle_id.h"

#include <algorithm>

#include "gfx/hash.h"
#include "screen/capture.h"
#include "screen/clue_lines.h"
#include "screen/match.h"
#include "screen/puzzle_file.h"

namespace nimbo {

namespace {

constexpr std::string_view kUnknown = "unknown";
constexpr Color kCluePanelColor = 0x5B6DFB;
constexpr int32_t kCluePanelMinPixels = 1000;
constexpr int32_t kVoteThreshold = 75;
bool VoteIsDue(GameScreen& screen) {
  Context& ctx = screen.context();
  const ScanResults& s = ctx.scan;
  if (!s.PuzzleKnown && !s.HighlightCenters.empty() && s.HighlightCenters.front() != s.VotePoint &&
      CountColor(ctx, screen.window, kCluePanelColor, CluePanelRectAt(screen.origin), 25) >=
          kCluePanelMinPixels) {
    return true;
  }
  // The backslash key forces a vote, even for a confirmed puzzle.
  return ctx.platform.input->AsyncKeyState(platform::vk::kOem5) != 0;
}

}  // namespace

std::optional<std::string> ReadPuzzleFile(Context& ctx) {
  platform::Files& files = *ctx.platform.files;
  return files.ReadAtMost(files.Join(files.ProgramFolder(), "mps.txt"), kMaxPuzzleFileBytes);
}

std::string PictureKey(GameScreen& screen) {
  Context& ctx = screen.context();
  uint32_t hash = kNoHash;
  HashBitmap(CaptureRect(ctx, screen.window, PictureRegionRectAt(screen.origin)), &hash);
  return HashKey(hash);
}

void VoteForPuzzle(GameScreen& screen) {
  Context& ctx = screen.context();
  ScanResults& s = ctx.scan;
  // A vote forced without a highlight keeps the last vote point.
  if (!s.HighlightCenters.empty()) s.VotePoint = s.HighlightCenters.front();
  const auto file = ReadPuzzleFile(ctx);
  s.VotePending = false;
  if (!file) return;

  // The votes of each record that matches a clue line at all, sorted by its key,
  // so that each line of the file finds its key's votes by a binary search. Eight bytes a
  // matching record, and no record text is copied.
  const auto db = ctx.questions.Snapshot();
  struct Votes {
    uint32_t record;
    int32_t count;
  };
  auto key_of = [&db](const Votes& v) { return LineKey((*db)[v.record].question); };
  std::vector<Votes> votes;
  for (size_t i = 0; i < db->size(); ++i) {
    const std::string value = ValuePart((*db)[i].question);
    int32_t count = 0;
    for (const std::string& clue : s.ClueLines)
      count += SignatureSimilar(value, clue, kVoteThreshold) ? 1 : 0;
    if (count > 0) votes.push_back({static_cast<uint32_t>(i), count});
  }
  std::stable_sort(votes.begin(), votes.end(),
                   [&](const Votes& a, const Votes& b) { return key_of(a) < key_of(b); });
  const auto winner = VoteWinner(*file, [&](std::string_view key) {
    auto it = std::lower_bound(votes.begin(), votes.end(), key,
                               [&](const Votes& v, std::string_view k) { return key_of(v) < k; });
    int64_t total = 0;
    for (; it != votes.end() && key_of(*it) == key; ++it) total += it->count;
    return total;
  });
  if (!winner) return;
  s.PuzzleKey = *winner;
  s.PuzzleKnown = true;
}

std::string IdentifyPuzzle(GameScreen& screen) {
  ScanResults& s = screen.context().scan;
  if (VoteIsDue(screen)) VoteForPuzzle(screen);
  std::string key = PictureKey(screen);
  if (s.PuzzleKey == kUnknown) {
    s.PuzzleKnown = false;
  } else if (s.PuzzleKnown && s.PuzzleKey.find("0x") != std::string::npos) {
    // A confirmed picture key stands in for a hash that cannot be made now.
    key = s.PuzzleKey;
  }
  if (key == kUnknown) return key;
  if (!s.PuzzleKnown) {
    // An unlisted picture key becomes the puzzle key itself, unconfirmed.
    const auto file = ReadPuzzleFile(screen.context());
    const auto found = file ? LookUpPictureKey(*file, key) : std::nullopt;
    s.PuzzleKnown = found.has_value();
    s.PuzzleKey = found.value_or(key);
  }
  return key;
}

}  // namespace nimbo
