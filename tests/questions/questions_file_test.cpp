// The question file's byte rules and the load that publishes the list.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <utility>
#include <vector>

#include "memory_files.h"
#include "plain_question_lines.h"
#include "questions/questions_file.h"

namespace nimbo::testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The program folder in memory, the database and its flag, and the waits the load asks for.
struct QuestionWorld {
  bool Load() {
    return LoadQuestions(files, questions, questionsLoaded, [this](uint32_t ms) {
      waits.push_back(ms);
      EXPECT_FALSE(questionsLoaded) << "the flag is down before the wait";
    });
  }
  MemoryFiles files;
  QuestionDb questions;
  std::atomic<bool> questionsLoaded{false};
  std::vector<uint32_t> waits;
};

Pairs PairsOf(const QuestionList& list) {
  Pairs out;
  for (const qna& r : list) out.emplace_back(r.question, r.answer);
  return out;
}

TEST(ReadQuestionFile, ByteRules) {
  struct Case {
    const char* name;
    std::string bytes;
    Pairs expected;
  };
  const Case cases[] = {
      {"CR LF with an empty line", "K:S\r\n\r\nB\r\n", {{"K:S", "B"}}},
      {"LF only", "K:S\nB\nL:T\nC\n", {{"K:S", "B"}, {"L:T", "C"}}},
      {"CR only", "K:S\rB\r", {{"K:S", "B"}}},
      {"empty lines between question and answer", "K:S\n\n\n\r\nB\n", {{"K:S", "B"}}},
      {"odd count drops the last question", "K:S\nB\nL:T\n", {{"K:S", "B"}}},
      {"no line end at the end", "K:S\nBEACH", {{"K:S", "BEACH"}}},
      // A one-character answer at the very end is read, line end or not.
      {"final one-character line", "K:S\nA", {{"K:S", "A"}}},
      {"final one-character line after CR LF pairs", "K:S\r\nB\r\nL:T\r\nC", {{"K:S", "B"}, {"L:T", "C"}}},
      {"bytes above 127 pass unchanged", "K:\xE9\xFF\nCAF\xC9\n", {{"K:\xE9\xFF", "CAF\xC9"}}},
      {"a NUL byte ends a line", std::string("K:S\0B\n", 6), {{"K:S", "B"}}},
      {"leading blank lines", "\n\r\n\rK:S\nB", {{"K:S", "B"}}},
  };
  for (const auto& c : cases) {
    QuestionList list;
    EXPECT_EQ(ReadQuestionFile(c.bytes, list), !c.expected.empty()) << c.name;
    EXPECT_EQ(PairsOf(list), c.expected) << c.name;
  }
}

// A list holding `n` records.
QuestionList ListOf(size_t n) {
  QuestionList list;
  for (size_t i = 0; i < n; ++i) list.Add("K:" + std::to_string(i), "A");
  return list;
}

// Line ends are looked for sixteen bytes at a time: against a plain split on random bytes whose
// lines end anywhere within such a block.
TEST(ReadQuestionFile, SplitsAsAPlainReaderOnRandomBytes) {
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  const char ends[] = {'\r', '\n', '\0'};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const size_t size = rng() % 120;
    for (size_t i = 0; i < size; ++i)
      bytes += rng() % 12 == 0 ? ends[rng() % 3] : static_cast<char>('a' + static_cast<char>(rng() % 26));
    const std::vector<std::string> lines = test::NonEmptyLines(bytes);
    Pairs expected;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) expected.emplace_back(lines[i], lines[i + 1]);
    QuestionList list;
    ASSERT_EQ(ReadQuestionFile(bytes, list), !expected.empty()) << "round " << round;
    ASSERT_EQ(PairsOf(list), expected) << "round " << round;
  }
}

TEST(ReadQuestionFile, NoCompletePairEmptiesTheList) {
  QuestionList list = ListOf(2);
  EXPECT_FALSE(ReadQuestionFile("K:S\n", list));
  EXPECT_TRUE(list.empty());
  list = ListOf(2);
  EXPECT_FALSE(ReadQuestionFile("", list));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(HoldsQuestionRecord("K:S\n\r\n\n"));
  EXPECT_TRUE(HoldsQuestionRecord(std::string_view("\nK:S\0B", 6)));
}

TEST(ReadQuestionFile, UnreadableOrOversizedFileLeavesTheListAsItWas) {
  MemoryFiles files;
  QuestionList list = ListOf(3);
  EXPECT_FALSE(ReadQuestionFile(files, "/prog/missing.txt", list));
  EXPECT_EQ(list.size(), 3u);
  files.Put("questions.txt", std::string(kMaxQuestionFileBytes + 1, '\n'));
  EXPECT_FALSE(ReadQuestionFile(files, "/prog/questions.txt", list));
  EXPECT_EQ(list.size(), 3u);
}

// The records are kept in the file's own buffer with one 32-bit offset each: a file of the
// shortest lines there are, the worst case, costs at most twice its size.
TEST(ReadQuestionFile, RecordsCostAtMostTwiceTheFile) {
  const struct {
    const char* name;
    std::string record;
  } cases[] = {
      {"one-byte lines with LF", "K\nA\n"},
      {"one-byte lines with CR LF", "K\r\nA\r\n"},
      {"one-byte lines ended by NUL", std::string("K\0A\0", 4)},
      {"typical lines", "Beach:01-,0-1,12-3,\r\nSAND\r\n"},
  };
  constexpr size_t kRecords = 100000;
  for (const auto& c : cases) {
    std::string file;
    for (size_t i = 0; i < kRecords; ++i) file += c.record;
    const size_t file_bytes = file.size();
    std::string bytes;
    bytes.reserve(file_bytes);  // as a read of a file of known size leaves it
    bytes = file;
    QuestionList list;
    ASSERT_TRUE(ReadQuestionFile(std::move(bytes), list)) << c.name;
    EXPECT_EQ(list.size(), kRecords) << c.name;
    EXPECT_LE(list.MemoryBytes(), 2 * file_bytes) << c.name;
    // The last record reads back whole, from the compacted buffer.
    QuestionList one;
    ASSERT_TRUE(ReadQuestionFile(c.record, one));
    EXPECT_EQ(list[kRecords - 1].question, one[0].question) << c.name;
    EXPECT_EQ(list[kRecords - 1].answer, one[0].answer) << c.name;
  }
}

TEST(LoadQuestions, PublishesTheNewListWholeAndSetsTheFlag) {
  QuestionWorld world;
  world.files.Put("questions.txt", "Beach:01-,\nSAND\nBeach:02-,\nSEA\n");
  const auto before = world.questions.Snapshot();
  EXPECT_TRUE(world.Load());
  EXPECT_EQ(world.waits, std::vector<uint32_t>{200});
  EXPECT_TRUE(world.questionsLoaded);
  EXPECT_EQ(world.questions.size(), 2u);
  // A reader that took the list before the load keeps the old list whole.
  EXPECT_TRUE(before->empty());

  // A file without a pair empties the list and lowers the flag.
  world.files.Put("questions.txt", "lonely question\n");
  const auto loaded = world.questions.Snapshot();
  EXPECT_FALSE(world.Load());
  EXPECT_FALSE(world.questionsLoaded);
  EXPECT_EQ(world.questions.size(), 0u);
  EXPECT_EQ(loaded->size(), 2u);
}

TEST(LoadQuestions, MissingOrOversizedFileLeavesTheFlagDownAndTheListAsItWas) {
  QuestionWorld world;
  world.questionsLoaded = true;
  EXPECT_FALSE(world.Load());
  EXPECT_FALSE(world.questionsLoaded);

  world.files.Put("questions.txt", "Beach:01-,\nSAND\n");
  ASSERT_TRUE(world.Load());
  world.files.Put("questions.txt", std::string(kMaxQuestionFileBytes, '\n') + "K:S\nA\n");
  EXPECT_FALSE(world.Load());
  EXPECT_FALSE(world.questionsLoaded);
  EXPECT_EQ(world.questions.size(), 1u);
}

}  // namespace
}  // namespace nimbo::testing
