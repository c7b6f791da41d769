#include "screen/puzzle_id.h"

#include <algorithm>

#include "gfx/hash.h"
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

bool VoteIsDue(platform::Input& input, const PixelImage& frame, Point origin, const ScanResults& s) {
  if (!s.PuzzleKnown && !s.HighlightCenters.empty() && s.HighlightCenters.front() != s.VotePoint &&
      CountColor(frame, kCluePanelColor, CluePanelRectAt(origin), 25) >= kCluePanelMinPixels) {
    return true;
  }
  // The backslash key forces a vote, even for a confirmed puzzle.
  return input.AsyncKeyState(platform::vk::kOem5) != 0;
}

}  // namespace

std::vector<std::string> ReadPuzzleFileLines(platform::Files& files) {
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

std::string PictureKey(const PixelImage& frame, Point origin) {
  uint32_t hash = kNoHash;
  HashBitmap(ImageView(frame, PictureRegionRectAt(origin)), &hash);
  return HashKey(hash);
}

void VoteForPuzzle(platform::Files& files, const QuestionLines& questions, ScanResults& s) {
  // A vote forced without a highlight keeps the last vote point.
  if (!s.HighlightCenters.empty()) s.VotePoint = s.HighlightCenters.front();
  const std::vector<std::string> names = VoteNames(ReadPuzzleFileLines(files));
  std::vector<int> counts(names.size(), 0);
  s.VotePending = false;
  if (names.empty()) return;

  // Each record's split is the same for every clue line: make it once.
  struct Split {
    std::string key;
    std::string value;
  };
  std::vector<Split> records;
  questions([&records](std::string_view question) {
    records.push_back({KeyPart(question), ValuePart(question)});
  });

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
    const auto found = LookUpPictureKey(ReadPuzzleFileLines(files), key);
    s.PuzzleKnown = found.has_value();
    s.PuzzleKey = found.value_or(key);
  }
  return key;
}

}  // namespace nimbo
