// What the generators write: the reference pictures (up to date with the game's drawing) and
// the data files (their format, and the data they refuse).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/decision.h"
#include "gfx/bmp.h"
#include "gfx/geometry.h"
#include "gfx/references.h"
#include "linux/embedded_resources.h"
#include "practice/data.h"
#include "practice/layout.h"
#include "practice/refs.h"
#include "practice_world.h"
#include "questions/questions_file.h"

namespace nimbo::practice::testing {
namespace {

// Reads the whole file in binary mode, so CR LF pairs reach the comparison unchanged; a file that
// cannot be opened yields an empty string, which then fails the comparison with the encoded
// picture.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Checks the reference folder in both directions: the set of numbered .bmp files must equal the
// set of ids the generator cuts, and each file must match the encoding of its picture byte for
// byte.
TEST(PracticeRefs, CommittedPicturesAreWhatTheGeneratorCutsToday) {
  const auto refs = CutReferences();
  std::set<int> files;
  for (const auto& entry : std::filesystem::directory_iterator(RefsFolder())) {
    // The file stem is read as the picture id, so "42.bmp" counts as id 42; files with other
    // extensions are skipped.
    if (entry.path().extension() == ".bmp") files.insert(std::stoi(entry.path().stem().string()));
  }
  std::set<int> ids;
  for (const auto& [id, image] : refs) ids.insert(id);
  EXPECT_EQ(files, ids);
  for (const auto& [id, image] : refs) {
    const auto path = std::filesystem::path(RefsFolder()) / (std::to_string(id) + ".bmp");
    // The comparison sits inside EXPECT_TRUE, so a mismatch prints only the path and the
    // regeneration hint instead of both images' bytes.
    EXPECT_TRUE(ReadBytes(path) == EncodeBmp(image))
        << path << " differs from the game's drawing: run `nimbo practice refs resources/refs`";
  }
}

// The binary carries the committed files byte for byte, and hands out a fresh picture each time.
TEST(PracticeRefs, EmbeddedPicturesAreTheCommittedFiles) {
  // Each embedded picture must match both the committed file's raw bytes and the picture loaded
  // from the folder.
  linux_backend::EmbeddedResources embedded;
  linux_backend::FolderResources folder(RefsFolder());
  EXPECT_EQ(linux_backend::EmbeddedBitmaps().size(), kReferenceSizes.size());
  for (const auto& r : kReferenceSizes) {
    const auto path = std::filesystem::path(RefsFolder()) / (std::to_string(r.id) + ".bmp");
    const auto it =
        std::find_if(linux_backend::EmbeddedBitmaps().begin(), linux_backend::EmbeddedBitmaps().end(),
                     [&](const auto& b) { return b.id == r.id; });
    ASSERT_NE(it, linux_backend::EmbeddedBitmaps().end()) << r.id;
    // The embedded blob is rebuilt from its pointer and size, so it is compared byte for byte,
    // including any zero bytes.
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(it->bytes), it->size) == ReadBytes(path)) << path;
    auto first = embedded.Bitmap(r.id);
    ASSERT_TRUE(first.has_value()) << r.id;
    EXPECT_TRUE(*first == *folder.Bitmap(r.id)) << r.id;
    // XOR with 0xFFFFFF flips every colour bit, so this pixel surely changes; the next lookup must
    // still equal the folder's picture, which shows that each Bitmap call hands out its own copy.
    first->Set(0, 0, first->At(0, 0) ^ 0xFFFFFFu);  // a caller's copy is its own
    EXPECT_TRUE(*embedded.Bitmap(r.id) == *folder.Bitmap(r.id)) << r.id;
  }
  // An id with no embedded picture gives an empty optional.
  EXPECT_FALSE(embedded.Bitmap(999).has_value());
}

TEST(PracticeRefs, EveryPictureHasTheSizeTheProgramSearchesFor) {
  const auto refs = CutReferences();
  ASSERT_EQ(refs.size(), kReferenceSizes.size());
  for (const auto& r : kReferenceSizes) {
    ASSERT_TRUE(refs.count(r.id)) << r.id;
    EXPECT_EQ(Point(refs.at(r.id).width(), refs.at(r.id).height()), Point(r.width, r.height)) << r.id;
  }
  // The reference with id 303 must be pure white in every pixel.
  const PixelImage& white = refs.at(303);
  for (int32_t y = 0; y < white.height(); ++y) {
    for (int32_t x = 0; x < white.width(); ++x) ASSERT_EQ(white.At(x, y), 0xFFFFFFu);
  }
}

// Returns the mean of R+G+B per pixel, on a 0..765 scale with integer division; for example, one
// white and one black pixel give (765 + 0) / 2 = 382.
int64_t Brightness(const PixelImage& image) {
  int64_t sum = 0;
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      const Color c = image.At(x, y);
      sum += RedOf(c) + GreenOf(c) + BlueOf(c);
    }
  }
  return sum / (image.width() * image.height());
}

TEST(PracticeRefs, MouseOverLooksAreBrighter) {
  const auto refs = CutReferences();
  const std::pair<int, int> pairs[] = {{324, 325}, {306, 307}, {298, 299}, {300, 301}, {328, 329}, {322, 323},
                                       {317, 318}, {315, 316}, {309, 310}, {320, 321}, {986, 987}};
  // Each pair is a normal picture id and its mouse-over id; the mouse-over mean must exceed the
  // normal mean by more than 20 on that 0..765 scale.
  for (const auto& [normal, hover] : pairs) {
    EXPECT_GT(Brightness(refs.at(hover)), Brightness(refs.at(normal)) + 20) << normal << "/" << hover;
  }
}

// ---- Data files -----------------------------------------------------------------------------

PuzzleData Puzzle(const std::string& key, std::vector<std::string> signatures) {
  // Clue i gets the answer key + i, which is where names such as One0 and One2 in the expected
  // messages come from; every clue starts out stored.
  PuzzleData p;
  p.key = key;
  for (size_t i = 0; i < signatures.size(); ++i) {
    p.clues.push_back({signatures[i], key + std::to_string(i), true});
  }
  return p;
}

TEST(PracticeData, RefusesCluesThatCouldBeTakenForOthers) {
  struct Case {
    const char* what;
    std::vector<PuzzleData> puzzles;
    const char* problem;  // a part of the message, or "" for none
  };
  // a, b and c share no number, so none of them can be taken for another; a_wide is a with 07 and
  // 08 added to its first group.
  const std::string a = "01-02-03-,04-05-,";
  const std::string b = "50-51-52-,53-54-,";
  const std::string c = "120-130-140-,150-160-,";
  const std::string a_wide = "01-02-03-07-08-,04-05-,";  // holds all of a
  std::vector<Case> cases = {
      {"distinct", {Puzzle("One", {a, b}), Puzzle("Two", {c})}, ""},
      {"twins in a puzzle", {Puzzle("One", {a, b, a})}, "One: the clues of One0 and One2"},
      {"one holds the other", {Puzzle("One", {a_wide, b, a})}, "One: the clues of One0 and One2"},
      {"held the other way round", {Puzzle("One", {a, b, a_wide})}, "One: the clues of One0 and One2"},
      {"votes for another puzzle", {Puzzle("One", {a, b}), Puzzle("Two", {c, a_wide})}, "would vote for"},
      {"empty line", {Puzzle("One", {a, ""})}, "shows no text"},
  };
  // A left-out clue still shows on screen and can vote, but draws no votes itself.
  PuzzleData one = Puzzle("One", {b, a});
  PuzzleData two = Puzzle("Two", {c, a});
  // Two's copy of a is left out, so it can still vote for One but draws no votes itself.
  two.clues[1].stored = false;
  cases.push_back(
      {"left-out twin elsewhere", {Puzzle("One", {a, b}), two}, "Two: the clue of Two1 would vote for One"});
  // Once One's copy of a is left out too, neither twin draws votes and no problem is expected.
  one.clues[1].stored = false;
  cases.push_back({"twins both left out", {one, two}, ""});
  for (const Case& k : cases) {
    const auto problem = FindDataProblem(k.puzzles);
    // An empty expected problem means the data must be accepted.
    if (*k.problem == 0) {
      EXPECT_FALSE(problem.has_value()) << k.what << ": " << problem.value_or("");
    } else {
      ASSERT_TRUE(problem.has_value()) << k.what;
      EXPECT_NE(problem->find(k.problem), std::string::npos) << k.what << ": " << *problem;
    }
  }
}

const std::vector<PuzzleData>& GameData() {
  // The static caches the collected data, so CollectPuzzleData runs only once for every test that
  // uses it.
  static const std::vector<PuzzleData> data = CollectPuzzleData();
  return data;
}

// Splits text into lines that must each end in CR LF: "a\r\nb\r\n" gives {"a", "b"}, while
// "a\r\nb" gives {"a"} and records a failure for the unterminated "b". Empty text gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without its CR LF: " << text.substr(start, 40);
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(PracticeData, GameDataIsAcceptedAndWrittenAsTheProgramReadsIt) {
  const auto& puzzles = GameData();
  EXPECT_EQ(FindDataProblem(puzzles), std::nullopt);
  const DataFiles files = FormatDataFiles(puzzles);
  for (const auto* text : {&files.questions, &files.mps, &files.version}) {
    // No line may hold a stray CR or LF, so CR LF is the only line ending in any of the three
    // files.
    for (const std::string& line : SplitCrLf(*text)) {
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
  }
  EXPECT_EQ(files.version, "1.1\r\n");

  QuestionList records;
  // Records come back in generation order: for each puzzle, its stored clues as "key:signature"
  // with their answers, then its position records as "key:kind".
  ASSERT_TRUE(ReadQuestionFile(files.questions, records));
  size_t index = 0;
  int left_out = 0;
  for (const PuzzleData& p : puzzles) {
    for (const ClueRecord& clue : p.clues) {
      // A left-out clue has no record, so the index does not advance for it.
      if (!clue.stored) {
        ++left_out;
        continue;
      }
      ASSERT_LT(index, records.size());
      EXPECT_EQ(records[index].question, p.key + ":" + clue.signature);
      EXPECT_EQ(records[index].answer, clue.answer);
      ++index;
    }
    for (const PositionRecord& pos : p.positions) {
      ASSERT_LT(index, records.size());
      EXPECT_EQ(records[index].question, p.key + ":" + pos.kind);
      EXPECT_EQ(ParsePosition(records[index].answer), pos.offset);
      ++index;
    }
  }
  // The file must hold no records beyond those the puzzles account for.
  EXPECT_EQ(index, records.size());
  // The game data must include at least three left-out clues.
  EXPECT_GE(left_out, 3);

  // Every puzzle has a name for the vote; only some have their picture key.
  const auto mps = SplitCrLf(files.mps);
  int picture_keys = 0;
  for (size_t i = 0; i < puzzles.size(); ++i) {
    const PuzzleData& p = puzzles[i];
    EXPECT_NE(std::find(mps.begin(), mps.end(), p.key + ":practice puzzle"), mps.end()) << p.key;
    const bool listed = std::find(mps.begin(), mps.end(), p.key + ":" + p.picture_key) != mps.end();
    // This relies on GameData listing puzzles in the same order as Puzzles(); a picture key line
    // appears only for puzzles whose picture_key() is true.
    EXPECT_EQ(listed, Puzzles()[i].picture_key()) << p.key;
    picture_keys += listed ? 1 : 0;
    // Every picture key must begin with "0x", even when it is not written to the file.
    EXPECT_EQ(p.picture_key.substr(0, 2), "0x");
  }
  // At least one puzzle must have its picture key listed and at least one must not.
  EXPECT_GT(picture_keys, 0);
  EXPECT_LT(picture_keys, static_cast<int>(puzzles.size()));
}

TEST(PracticeData, PositionRecordsPointAtTheBonusObjects) {
  const auto& puzzles = GameData();
  for (size_t i = 0; i < puzzles.size(); ++i) {
    const Crossword& p = Puzzles()[i];
    ASSERT_EQ(puzzles[i].positions.size(), p.bonuses().size());
    for (size_t k = 0; k < p.bonuses().size(); ++k) {
      const Point o = puzzles[i].positions[k].offset;
      // The stored offset is relative to kPuzzleOrigin; the point it gives must fall inside both
      // the bonus's cell and the board.
      const Point at{kPuzzleOrigin.x + o.x, kPuzzleOrigin.y + o.y};
      EXPECT_TRUE(PointInRect(CellRect(p, p.bonuses()[k].row, p.bonuses()[k].col), at)) << p.name();
      EXPECT_TRUE(PointInRect(BoardRectAt(kPuzzleOrigin), at)) << p.name();
    }
  }
}

}  // namespace
}  // namespace nimbo::practice::testing
