// Puzzle identification: picture key lookup, the vote, and the paths that stop the scan.
#include <gtest/gtest.h>

#include "gfx/geometry.h"
#include "gfx/hash.h"
#include "questions/puzzle_file.h"
#include "screen/capture.h"
#include "screen/puzzle_id.h"
#include "screen/scan.h"
#include "world.h"

namespace nimbo::testing {
namespace {

using namespace std::string_literals;

// The game origin every Fixture uses; PictureKey and IdentifyPuzzle are given the same point.
constexpr Point kOrigin{800, 60};
// The clue-panel colour. 1000 pixels of it inside CluePanelRectAt start a vote; 999 do not.
constexpr Color kPanel = 0x5B6DFB;

// A world whose snapshot is `frame`, with the game located at kOrigin.
struct Fixture {
  World world;
  PixelImage frame;
  PixelImage seen;  // the scan's frame
  Fixture() : frame(BlankFrame(world)) {
    world.Show(frame);
    world.screen.game.handle = world.browser;
    world.screen.game.origin = kOrigin;
    world.screen.SetActionRects();
    Use(frame);
  }
  // Keeps the snapshot and the searched frame equal, so a test never searches a stale image.
  void Use(const PixelImage& f) {
    frame = f;
    seen = f;
  }
  // A 10-character "0x…" key, or "unknown" when the region hashes to kNoHash.
  std::string Key() const { return PictureKey(seen, kOrigin); }
  void Vote() { VoteForPuzzle(world.files, QuestionLinesOf(world.ctx.questions), world.ctx.scan); }
  // The input source is passed so the held backslash key can force a vote.
  std::string Identify() {
    return IdentifyPuzzle(*world.ctx.platform.input, world.files, QuestionLinesOf(world.ctx.questions), seen,
                          kOrigin, world.ctx.scan);
  }
  // Question texts here take the form "Name:clue"; the vote counts clue lines against them by
  // name.
  void Questions(std::initializer_list<std::pair<const char*, const char*>> records) {
    auto list = std::make_shared<QuestionList>();
    for (const auto& [q, a] : records) list->Add(q, a);
    world.ctx.questions.Publish(list);
  }
  ScanResults& scan() { return world.ctx.scan; }
};

std::vector<std::string> LinesOf(std::string_view bytes) {
  std::vector<std::string> lines;
  // Returning true keeps ForEachPuzzleLine going to the last line.
  ForEachPuzzleLine(bytes, [&](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

TEST(PuzzleFile, VoteNamesAndPictureLookup) {
  // Only the two Beach lines count. "A:x" is shorter than six characters, "nocolon 0x1234abcd" has
  // no colon, and the empty line is skipped. The lookup matches the text after the colon and
  // returns the name before it.
  const std::string file = "A:x\nBeach:0x1234abcd\nBeach:other\nnocolon 0x1234abcd\n\n";
  std::vector<std::string> names;
  for (const std::string& line : LinesOf(file)) {
    if (CountsForVote(line)) names.emplace_back(LineKey(line));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Beach", "Beach"}));
  EXPECT_EQ(LookUpPictureKey(file, "0x1234abcd"), "Beach");
  EXPECT_EQ(LookUpPictureKey(file, "0xdeadbeef"), std::nullopt);
  // A line whose key is empty still belongs to the picture key.
  EXPECT_EQ(LookUpPictureKey(":0xdeadbeef", "0xdeadbeef"), "");
}

TEST(PuzzleFile, TextModeLinesEndAtTheirFirstNul) {
  // Both CRLF and LF endings are removed, and a last line with no newline is still returned.
  EXPECT_EQ(LinesOf("Beach:1\r\nCove:2\nlast:3"), (std::vector<std::string>{"Beach:1", "Cove:2", "last:3"}));
  // The NUL cuts "Beach:0x1234abcd" to "Beach:", so the picture key is not on that line.
  const std::string nul_file =
      "Beach:\0"
      "0x1234abcd\r\nCove:0x1234abcd\r\n"s;
  EXPECT_EQ(LinesOf(nul_file), (std::vector<std::string>{"Beach:", "Cove:0x1234abcd"}));
  EXPECT_EQ(LookUpPictureKey(nul_file, "0x1234abcd"), "Cove");
  // A vote line shorter than 6 characters once cut does not count.
  EXPECT_FALSE(CountsForVote(LinesOf("Beach\0:long text"s).front()));
  EXPECT_TRUE(NamesAPuzzle("x\nBeach:1\n"));
  // The second line is cut to "y", so no line names a puzzle. An empty file names none either.
  EXPECT_FALSE(NamesAPuzzle("x\ny\0:z\n"s));
  EXPECT_FALSE(NamesAPuzzle(""));
}

TEST(PuzzleFile, MissingOrOversizedFileReadsAsEmpty) {
  Fixture f;
  f.world.files.Put("mps.txt", "Beach:1\r\n");
  EXPECT_EQ(ReadPuzzleFile(f.world.files), "Beach:1\r\n");
  // One byte over kMaxPuzzleFileBytes reads as no file at all, the same as a missing mps.txt.
  f.world.files.Put("mps.txt", std::string(kMaxPuzzleFileBytes + 1, 'x'));
  EXPECT_EQ(ReadPuzzleFile(f.world.files), std::nullopt);
  f.world.files.files.clear();
  EXPECT_EQ(ReadPuzzleFile(f.world.files), std::nullopt);
}

TEST(VoteForPuzzle, MostMatchesWinsEarlierLineOnATieZeroNever) {
  struct Case {
    const char* name;
    const char* mps;
    std::vector<std::string> clues;
    const char* expected_key;
  };
  // Alpha scores 2 against Beta's 0. In the ties, each name scores 1 and the name on the earlier
  // mps line wins. "Al:a" is too short to be a vote line, so Alpha's two matches never count and
  // Beta's 0 gives "unknown". Every case clears VotePending and records the first highlight centre
  // as VotePoint.
  const Case cases[] = {
      {"alpha has more", "Alpha:aaaa\nBeta:bbbb\n", {"01-,", "02-,", "03-,"}, "Alpha"},
      {"tie: earlier line", "Beta:bbbb\nAlpha:aaaa\n", {"01-,", "04-,"}, "Beta"},
      {"tie: earlier line again", "Alpha:aaaa\nBeta:bbbb\n", {"01-,", "04-,"}, "Alpha"},
      {"no match at all", "Alpha:aaaa\nBeta:bbbb\n", {"09-,"}, "unknown"},
      {"name without a vote line", "Al:a\nBeta:bbbb\n", {"01-,", "02-,"}, "unknown"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.Questions({{"Alpha:01-,", "ONE"}, {"Alpha:02-,", "TWO"}, {"Beta:04-,", "FOUR"}, {"Gamma:01-,", "G"}});
    f.world.files.Put("mps.txt", c.mps);
    f.scan().ClueLines = c.clues;
    f.scan().HighlightCenters = {{500, 300}};
    f.Vote();
    EXPECT_EQ(f.scan().PuzzleKey, c.expected_key) << c.name;
    EXPECT_EQ(f.scan().PuzzleKnown, std::string(c.expected_key) != "unknown") << c.name;
    EXPECT_FALSE(f.scan().VotePending) << c.name;
    EXPECT_EQ(f.scan().VotePoint, (Point{500, 300})) << c.name;
  }
}

TEST(VoteForPuzzle, RepeatedNameCountsOnEveryLine) {
  Fixture f;
  f.Questions({{"Beach:01-,", "SAND"}, {"Cove:02-,", "C"}, {"Cove:03-,", "D"}});
  // Beach holds two lines that move together; Cove has two matches.
  f.world.files.Put("mps.txt", "A:x\nBeach:0xaaaa\nCove:xxxx\nBeach:other\n");
  f.scan().ClueLines = {"01-,", "02-,", "03-,"};
  f.Vote();
  EXPECT_EQ(f.scan().PuzzleKey, "Cove");
  f.scan().ClueLines = {"01-,", "02-,"};
  f.Vote();
  EXPECT_EQ(f.scan().PuzzleKey, "Beach");
}

TEST(IdentifyPuzzle, PictureKeyFoundAndNotFound) {
  Fixture f;
  PixelImage frame = f.frame;
  // The region is shrunk by 20 on each side before filling, so its hash changes from the blank
  // frame's.
  FillRect(frame, GrowRect(PictureRegionRectAt(kOrigin), -20), 0x336699);
  f.Use(frame);
  const std::string key = f.Key();
  ASSERT_EQ(key.size(), 10u);
  ASSERT_EQ(key.substr(0, 2), "0x");

  // Not listed: the picture key itself becomes the puzzle key, unconfirmed.
  f.world.files.Put("mps.txt", "Other:0x00000000\n");
  // Identify returns the picture key even when a name is found for it, as the next pass shows.
  EXPECT_EQ(f.Identify(), key);
  EXPECT_EQ(f.scan().PuzzleKey, key);
  EXPECT_FALSE(f.scan().PuzzleKnown);

  // Listed now: the next scan looks it up again and confirms the name.
  f.world.files.Put("mps.txt", "Other:0x00000000\nLagoon:" + key + "\n");
  EXPECT_EQ(f.Identify(), key);
  EXPECT_EQ(f.scan().PuzzleKey, "Lagoon");
  EXPECT_TRUE(f.scan().PuzzleKnown);

  // Confirmed: the file is not read again and the key stays even if the region changes.
  f.world.files.files.clear();
  FillRect(frame, PictureRegionRectAt(kOrigin), 0x112233);
  f.Use(frame);
  f.Identify();
  EXPECT_EQ(f.scan().PuzzleKey, "Lagoon");
}

TEST(IdentifyPuzzle, HashEqualToTheNoHashMarkerStopsTheScanUnlessAConfirmedPictureKeyStandsIn) {
  Fixture f;
  PixelImage frame = f.frame;
  // The region is forged to hash to the no-hash marker, so its key reads "unknown". Even a file
  // line listing "unknown" does not confirm it.
  ForgeRegionHash(frame, kOrigin, kNoHash);
  f.Use(frame);
  ASSERT_EQ(f.Key(), "unknown");
  f.world.files.Put("mps.txt", "Lagoon:unknown\n");
  EXPECT_EQ(f.Identify(), "unknown");
  EXPECT_EQ(f.scan().PuzzleKey, "unknown");
  EXPECT_FALSE(f.scan().PuzzleKnown);

  // A confirmed key that starts with "0x" is returned in place of the unusable hash.
  f.scan().PuzzleKey = "0x0badf00d";
  f.scan().PuzzleKnown = true;
  EXPECT_EQ(f.Identify(), "0x0badf00d");
  EXPECT_EQ(f.scan().PuzzleKey, "0x0badf00d");
  EXPECT_TRUE(f.scan().PuzzleKnown);

  // A confirmed name without "0x" does not stand in.
  f.scan().PuzzleKey = "Lagoon";
  EXPECT_EQ(f.Identify(), "unknown");
}

TEST(IdentifyPuzzle, VoteRunsOnANewHighlightOverTheCluePanel) {
  Fixture f;
  f.Questions({{"Cove:01-,", "C"}});
  f.world.files.Put("mps.txt", "Cove:words\n");
  f.scan().ClueLines = {"01-,"};
  PixelImage frame = f.frame;
  const Rect panel = CluePanelRectAt(kOrigin);
  // 999 panel pixels: no vote.
  FillRect(frame, {panel.left, panel.top, panel.left + 99, panel.top + 9}, kPanel);
  frame.Set(panel.left + 99, panel.top + 9, 0);
  f.Use(frame);
  f.scan().HighlightCenters = {{400, 300}};
  f.Identify();
  EXPECT_TRUE(f.scan().VotePending);
  EXPECT_NE(f.scan().PuzzleKey, "Cove");

  frame.Set(panel.left + 99, panel.top + 9, kPanel);  // 1000
  f.Use(frame);
  // Reset so that this pass starts unconfirmed, like the first one.
  f.scan().PuzzleKey = "unknown";
  f.scan().PuzzleKnown = false;
  // The highlight where the last vote was: no vote.
  f.scan().VotePoint = {400, 300};
  f.Identify();
  EXPECT_TRUE(f.scan().VotePending);

  f.scan().PuzzleKey = "unknown";
  f.scan().PuzzleKnown = false;
  // A highlight at a new point: the vote runs, moves VotePoint there and confirms Cove.
  f.scan().HighlightCenters = {{420, 300}};
  f.Identify();
  EXPECT_FALSE(f.scan().VotePending);
  EXPECT_EQ(f.scan().VotePoint, (Point{420, 300}));
  EXPECT_EQ(f.scan().PuzzleKey, "Cove");
  EXPECT_TRUE(f.scan().PuzzleKnown);
}

TEST(IdentifyPuzzle, BackslashForcesAVoteEvenWhenConfirmed) {
  Fixture f;
  f.Questions({{"Cove:01-,", "C"}});
  f.world.files.Put("mps.txt", "Cove:words\n");
  f.scan().ClueLines = {"01-,"};
  f.scan().PuzzleKey = "Lagoon";
  f.scan().PuzzleKnown = true;
  // A confirmed name is kept without a vote until the backslash key (kOem5) is held.
  f.Identify();
  EXPECT_EQ(f.scan().PuzzleKey, "Lagoon");
  f.world.backend.desktop.SetPhysicalKey(platform::vk::kOem5, true);
  f.Identify();
  EXPECT_EQ(f.scan().PuzzleKey, "Cove");
  // No highlight: the vote point stays.
  EXPECT_EQ(f.scan().VotePoint, (Point{-1, -1}));
}

}  // namespace
}  // namespace nimbo::testing
