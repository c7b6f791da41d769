// Puzzle identification: picture key lookup, the vote, and the paths that stop the scan.
#include <gtest/gtest.h>

#include "screen/capture.h"
#include "screen/geometry.h"
#include "screen/hash.h"
#include "screen/puzzle_id.h"
#include "screen/scan.h"
#include "world.h"

namespace nimbo::testing {
namespace {

constexpr Point kOrigin{800, 60};
constexpr Color kPanel = 0x5B6DFB;

// A world whose snapshot is `frame`, with the game located at kOrigin.
struct Fixture {
  World world;
  PixelImage frame;
  Fixture() : frame(BlankFrame(world)) {
    world.Show(frame);
    world.screen.window = world.browser;
    world.screen.origin = kOrigin;
    world.screen.SetActionRects();
    Use(frame);
  }
  void Use(const PixelImage& f) {
    frame = f;
    world.ctx.capture.FrameSnapshot = f;
  }
  void Questions(std::initializer_list<std::pair<const char*, const char*>> records) {
    auto list = std::make_shared<QuestionList>();
    for (const auto& [q, a] : records) {
      qna r;
      r.question = q;
      r.answer = a;
      list->push_back(r);
    }
    world.ctx.questions.Publish(list);
  }
  ScanResults& scan() { return world.ctx.scan; }
};

TEST(PuzzleFile, VoteNamesAndPictureLookup) {
  const std::vector<std::string> lines = {"A:x", "Beach:0x1234abcd", "Beach:other", "nocolon 0x1234abcd", ""};
  EXPECT_EQ(VoteNames(lines), (std::vector<std::string>{"Beach", "Beach"}));
  EXPECT_EQ(LookUpPictureKey(lines, "0x1234abcd"), "Beach");
  EXPECT_EQ(LookUpPictureKey(lines, "0xdeadbeef"), std::nullopt);
  // A line whose key is empty still belongs to the picture key.
  EXPECT_EQ(LookUpPictureKey({":0xdeadbeef"}, "0xdeadbeef"), "");
}

TEST(PuzzleFile, TextModeLines) {
  Fixture f;
  f.world.files.Put("mps.txt", "Beach:1\r\nCove:2\nlast:3");
  EXPECT_EQ(ReadPuzzleFileLines(f.world.ctx), (std::vector<std::string>{"Beach:1", "Cove:2", "last:3"}));
  f.world.files.files.clear();
  EXPECT_TRUE(ReadPuzzleFileLines(f.world.ctx).empty());
}

TEST(VoteForPuzzle, MostMatchesWinsEarlierLineOnATieZeroNever) {
  struct Case {
    const char* name;
    const char* mps;
    std::vector<std::string> clues;
    const char* expected_key;
  };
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
    VoteForPuzzle(f.world.screen);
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
  VoteForPuzzle(f.world.screen);
  EXPECT_EQ(f.scan().PuzzleKey, "Cove");
  f.scan().ClueLines = {"01-,", "02-,"};
  VoteForPuzzle(f.world.screen);
  EXPECT_EQ(f.scan().PuzzleKey, "Beach");
}

// Sets the last four hashed bytes of the picture region so that the region hashes to `want`.
void ForgeRegionHash(PixelImage& frame, Point origin, uint32_t want) {
  const Rect r = PictureRegionRectAt(origin);
  std::vector<std::pair<Point, int>> slots;  // pixel and channel (0 blue, 1 green, 2 red)
  const int32_t w = r.right - r.left + 1;
  slots.push_back({{r.right - 1, r.bottom}, 2});
  for (int ch = 0; ch < 3; ++ch) slots.push_back({{r.right, r.bottom}, ch});
  (void)w;
  const PixelImage region = CropBitmap(frame, r);
  uint32_t c = kNoHash;
  const size_t row_bytes = 3 * static_cast<size_t>(region.width());
  for (int32_t y = 0; y < region.height(); ++y) {
    const size_t n = y + 1 == region.height() ? row_bytes - 4 : row_bytes;
    for (size_t i = 0; i < n; ++i) c = Crc32Step(region.Row(y)[i], c);
  }
  auto table = [](uint32_t i) { return ~Crc32Step(static_cast<uint8_t>(i), 0); };
  // Walk back from the wanted value: each step's table index is fixed by the top byte.
  uint32_t idx[4];
  uint32_t x = want;
  for (int k = 3; k >= 0; --k) {
    const uint32_t nx = ~x;
    for (uint32_t i = 0; i < 256; ++i) {
      if ((table(i) >> 24) == (nx >> 24)) idx[k] = i;
    }
    x = (nx ^ table(idx[k])) << 8;
  }
  for (int k = 0; k < 4; ++k) {
    const uint8_t b = static_cast<uint8_t>((c ^ idx[k]) & 0xFF);
    c = Crc32Step(b, c);
    const auto [pt, ch] = slots[static_cast<size_t>(k)];
    Color col = frame.At(pt.x, pt.y);
    const int shift = ch == 0 ? 16 : ch == 1 ? 8 : 0;
    col = (col & ~(0xFFu << shift)) | (static_cast<Color>(b) << shift);
    frame.Set(pt.x, pt.y, col);
  }
}

TEST(IdentifyPuzzle, PictureKeyFoundAndNotFound) {
  Fixture f;
  PixelImage frame = f.frame;
  FillRect(frame, GrowRect(PictureRegionRectAt(kOrigin), -20), 0x336699);
  f.Use(frame);
  const std::string key = PictureKey(f.world.screen);
  ASSERT_EQ(key.size(), 10u);
  ASSERT_EQ(key.substr(0, 2), "0x");

  // Not listed: the picture key itself becomes the puzzle key, unconfirmed.
  f.world.files.Put("mps.txt", "Other:0x00000000\n");
  EXPECT_EQ(IdentifyPuzzle(f.world.screen), key);
  EXPECT_EQ(f.scan().PuzzleKey, key);
  EXPECT_FALSE(f.scan().PuzzleKnown);

  // Listed now: the next scan looks it up again and confirms the name.
  f.world.files.Put("mps.txt", "Other:0x00000000\nLagoon:" + key + "\n");
  EXPECT_EQ(IdentifyPuzzle(f.world.screen), key);
  EXPECT_EQ(f.scan().PuzzleKey, "Lagoon");
  EXPECT_TRUE(f.scan().PuzzleKnown);

  // Confirmed: the file is not read again and the key stays even if the region changes.
  f.world.files.files.clear();
  FillRect(frame, PictureRegionRectAt(kOrigin), 0x112233);
  f.Use(frame);
  IdentifyPuzzle(f.world.screen);
  EXPECT_EQ(f.scan().PuzzleKey, "Lagoon");
}

TEST(IdentifyPuzzle, HashEqualToTheNoHashMarkerStopsTheScanUnlessAConfirmedPictureKeyStandsIn) {
  Fixture f;
  PixelImage frame = f.frame;
  ForgeRegionHash(frame, kOrigin, kNoHash);
  f.Use(frame);
  ASSERT_EQ(PictureKey(f.world.screen), "unknown");
  f.world.files.Put("mps.txt", "Lagoon:unknown\n");
  EXPECT_EQ(IdentifyPuzzle(f.world.screen), "unknown");
  EXPECT_EQ(f.scan().PuzzleKey, "unknown");
  EXPECT_FALSE(f.scan().PuzzleKnown);

  f.scan().PuzzleKey = "0x0badf00d";
  f.scan().PuzzleKnown = true;
  EXPECT_EQ(IdentifyPuzzle(f.world.screen), "0x0badf00d");
  EXPECT_EQ(f.scan().PuzzleKey, "0x0badf00d");
  EXPECT_TRUE(f.scan().PuzzleKnown);

  // A confirmed name without "0x" does not stand in.
  f.scan().PuzzleKey = "Lagoon";
  EXPECT_EQ(IdentifyPuzzle(f.world.screen), "unknown");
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
  IdentifyPuzzle(f.world.screen);
  EXPECT_TRUE(f.scan().VotePending);
  EXPECT_NE(f.scan().PuzzleKey, "Cove");

  frame.Set(panel.left + 99, panel.top + 9, kPanel);  // 1000
  f.Use(frame);
  f.scan().PuzzleKey = "unknown";
  f.scan().PuzzleKnown = false;
  // The highlight where the last vote was: no vote.
  f.scan().VotePoint = {400, 300};
  IdentifyPuzzle(f.world.screen);
  EXPECT_TRUE(f.scan().VotePending);

  f.scan().PuzzleKey = "unknown";
  f.scan().PuzzleKnown = false;
  f.scan().HighlightCenters = {{420, 300}};
  IdentifyPuzzle(f.world.screen);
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
  IdentifyPuzzle(f.world.screen);
  EXPECT_EQ(f.scan().PuzzleKey, "Lagoon");
  f.world.backend.desktop.SetPhysicalKey(platform::vk::kOem5, true);
  IdentifyPuzzle(f.world.screen);
  EXPECT_EQ(f.scan().PuzzleKey, "Cove");
  // No highlight: the vote point stays.
  EXPECT_EQ(f.scan().VotePoint, (Point{-1, -1}));
}

}  // namespace
}  // namespace nimbo::testing
