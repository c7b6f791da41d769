/*
 * Holds the signature index to the plain comparison: a Records object builds an index over its
 * lines and hands out a callback that reads a line by number, then Similar and SimilarEach must
 * return exactly the record numbers that ReferenceSimilar accepts for each record's value part, in
 * database order. The tests run this on adversarial random signatures, on a generated database and
 * on empty input. They also check RecordsOfKey, which groups the record numbers by the text before
 * the first colon.
 */
#include "questions/signature_index.h"

#include <gtest/gtest.h>

#include <random>

#include "practice/big_database.h"
#include "questions/clue_lines.h"
#include "questions/odd_signatures.h"
#include "questions/reference_similar.h"

namespace nimbo {
namespace {

struct Records {
  std::vector<std::string> lines;
  SignatureIndex::LineAt At() const {
    // The lambda captures this, so it reads this object's lines: the Records must outlive every
    // use of the callback, and a copy's callback still reads the original.
    return [this](size_t i) { return std::string_view(lines[i]); };
  }
  SignatureIndex Index() const { return SignatureIndex(lines.size(), At()); }
  // The records the plain comparison accepts, in database order.
  std::vector<uint32_t> Reference(const std::string& screen, int32_t threshold) const {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The record's value is the first argument, so tokens are counted from the screen line and
      // looked for as substrings in the record's rows.
      if (test::ReferenceSimilar(ValuePart(lines[i]), screen, threshold))
        out.push_back(static_cast<uint32_t>(i));
    }
    return out;
  }
};

TEST(SignatureIndex, AcceptsWhatThePlainComparisonAcceptsOnOddInputs) {
  // Fixed seeds keep any failure reproducible; the trace names the seed.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::Adversary adv(seed);
    std::vector<std::vector<std::string>> bases;
    for (int i = 0; i < 12; ++i) bases.push_back(adv.Rows());
    Records records;
    // Each record is a variant of one of only 12 base row sets, so screens drawn from the same
    // bases share rows with many records.
    for (int i = 0; i < 300; ++i)
      records.lines.push_back(adv.Record(adv.Variant(bases[static_cast<size_t>(adv.Uniform(0, 11))])));
    const SignatureIndex index = records.Index();
    std::vector<std::string> screens;
    for (int i = 0; i < 8; ++i)
      screens.push_back(adv.Variant(bases[static_cast<size_t>(adv.Uniform(0, 11))]));
    // Thresholds outside 0 to 100 test the edges: at 101 nothing can pass, since the percentage
    // never exceeds 100, and at -5 anything with at least one token passes.
    for (int32_t threshold : {-5, 0, 1, 50, 70, 75, 99, 100, 101}) {
      const auto each = index.SimilarEach(screens, threshold, records.At());
      for (size_t s = 0; s < screens.size(); ++s) {
        const auto expected = records.Reference(screens[s], threshold);
        ASSERT_EQ(index.Similar(screens[s], threshold, records.At()), expected)
            << "threshold " << threshold << ", screen line " << screens[s];
        ASSERT_EQ(each[s], expected) << "threshold " << threshold << ", screen line " << screens[s];
      }
    }
  }
}

// Both ways of going wrong are possible on these inputs: each threshold has records on both
// sides, so the test above could not pass by accepting all or none.
TEST(SignatureIndex, OddInputsLieOnBothSidesOfTheThresholds) {
  test::Adversary adv(7);
  std::vector<std::string> rows = adv.Rows();
  size_t accepted = 0, rejected = 0;
  for (int i = 0; i < 200; ++i) {
    // Two variants of the same rows, compared at the vote's threshold.
    const bool similar = test::ReferenceSimilar(adv.Variant(rows), adv.Variant(rows), 75);
    accepted += similar;
    rejected += !similar;
  }
  EXPECT_GT(accepted, 20u);
  EXPECT_GT(rejected, 20u);
}

TEST(SignatureIndex, AcceptsWhatThePlainComparisonAcceptsOnAGeneratedDatabase) {
  constexpr uint32_t kSeed = 2024;
  SCOPED_TRACE("seed " + std::to_string(kSeed));
  const auto db = practice::MakeBigDatabase({.seed = kSeed, .records = 10000});
  Records records;
  for (const auto& r : db.records) records.lines.push_back(r.question);
  const SignatureIndex index = records.Index();
  // The solver's threshold on half the lines, the vote's on the other half: the plain comparison
  // takes seconds over this many records.
  const auto& screens = db.puzzles[db.puzzles.size() - 2].screen_lines;
  for (int32_t threshold : {70, 75}) {
    const auto each = index.SimilarEach(screens, threshold, records.At());
    // Starting at 0 for 70 and at 1 for 75, stepping by 2, each line is checked against the
    // reference at one threshold only.
    for (size_t s = threshold == 70 ? 0 : 1; s < screens.size(); s += 2) {
      const auto expected = records.Reference(screens[s], threshold);
      EXPECT_FALSE(expected.empty()) << "line " << s << " matches nothing";
      ASSERT_EQ(each[s], expected) << "threshold " << threshold << ", line " << s;
    }
  }
}

TEST(SignatureIndex, RecordsOfKeyInDatabaseOrder) {
  // By KeyPart, "a:" keys as "a" (record 4), while "nokey" and ":x" both key as empty.
  Records records{{"a:01-,", "b:02-,", "a:star", "nokey", "a:", ":x", "b:03-,"}};
  const SignatureIndex index = records.Index();
  const auto of = [&](const std::string& key) {
    const auto s = index.RecordsOfKey(key);
    return std::vector<uint32_t>(s.begin(), s.end());
  };
  EXPECT_EQ(of("a"), (std::vector<uint32_t>{0, 2, 4}));
  EXPECT_EQ(of("b"), (std::vector<uint32_t>{1, 6}));
  EXPECT_EQ(of(""), (std::vector<uint32_t>{3, 5}));  // KeyPart of a line without ':' is empty
  EXPECT_TRUE(of("c").empty());
}

TEST(SignatureIndex, EmptyDatabaseAndEmptyLine) {
  const Records none;
  EXPECT_TRUE(none.Index().Similar("01-,", 70, none.At()).empty());
  const Records one{{"k:01-,"}};
  // An empty screen line has no rows, so nothing matches even at threshold 0.
  EXPECT_TRUE(one.Index().Similar("", 0, one.At()).empty());
  // One token, "01", found in the record's one row: 1 of 1 is 100 %, which meets 100.
  EXPECT_EQ(one.Index().Similar("01-,", 100, one.At()), (std::vector<uint32_t>{0}));
}

}  // namespace
}  // namespace nimbo
