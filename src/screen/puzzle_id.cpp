#include "screen/puzzle_id.h"

#include <algorithm>

#include "gfx/hash.h"
#include "screen/capture.h"
#include "screen/clue_lines.h"
#include "screen/match.h"

namespace nimbo {

namespace {

constexpr std::string_view kUnknown = "unknown";
constexpr Color kCluePanelColor = 0x5B6DFB;
constexpr int32_t kCluePanelMinPixels = 1000;
constexpr int32_t kVoteThreshold = 75;
constexpr size_t kVoteLineMinLength = 6;

bool HasColon(std::string_view s) {
  return s.find(':') != std::string_view::npos;
}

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

std::vector<std::string> ReadPuzzleFileLines(Context& ctx) {
  platform::Files& files = *ctx.platform.files;
  const auto bytes = files.Read(files.Join(files.ProgramFolder(), "mps.txt"));
  std::vector<std::string> lines;
  if (!bytes) return lines;
  std::string_view rest = *bytes;
  while (!rest.empty()) {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    rest.remove_prefix(lf + 1);
  }
  return lines;
}

std::vector<std::string> VoteNames(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const std::string& line : lines) {
    if (line.size() >= kVoteLineMinLength && HasColon(line)) names.push_back(KeyPart(line));
  }
  return names;
}

std::optional<std::string> LookUpPictureKey(const std::vector<std::string>& lines,
                                            std::string_view picture_key) {
  for (const std::string& line : lines) {
    if (!line.empty() && HasColon(line) && line.find(picture_key) != std::string::npos) return KeyPart(line);
  }
  return std::nullopt;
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
  const std::vector<std::string> names = VoteNames(ReadPuzzleFileLines(ctx));
  std::vector<int> counts(names.size(), 0);
  s.VotePending = false;
  if (names.empty()) return;

  const auto db = ctx.questions.Snapshot();
  // Each record's split is the same for every clue line: make it once.
  struct Split {
    std::string key;
    std::string value;
  };
  std::vector<Split> records;
  records.reserve(db->size());
  for (const qna& r : *db) records.push_back({KeyPart(r.question), ValuePart(r.question)});

  for (const std::string& clue : s.ClueLines) {
    for (const Split& r : records) {
      if (!SignatureSimilar(r.value, clue, kVoteThreshold)) continue;
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == r.key) ++counts[i];
      }
    }
  }
  const auto best = std::max_element(counts.begin(), counts.end());  // first of equals wins
  if (*best <= 0) return;
  s.PuzzleKey = names[static_cast<size_t>(best - counts.begin())];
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
    const auto found = LookUpPictureKey(ReadPuzzleFileLines(screen.context()), key);
    s.PuzzleKnown = found.has_value();
    s.PuzzleKey = found.value_or(key);
  }
  return key;
}

}  // namespace nimbo
