// An index over the stored clue signatures that answers "which records are similar to this screen
// line" with exactly the records SignatureSimilar accepts, without comparing most of them.
//
// SignatureSimilar counts the screen line's tokens that occur inside the stored row of the same
// order. For every stored row the index keeps the set of scan tokens (the x positions 0 to 191 as
// the scan writes them) that occur inside it, as a 192-bit mask; the misses of a screen row are
// then the tokens of its mask outside the record's. A record is excluded as soon as its misses
// exceed what the threshold allows, and accepted without a comparison when every screen token is
// a scan token written once. Any other record (more than nine rows, or a screen line holding
// other tokens) is decided by SignatureSimilar itself, so the answer never differs from it.
//
// Immutable once built; queries from several threads may run at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace nimbo {

class SignatureIndex {
 public:
  // The clue line (key ':' signature) of record i. Queries must see the lines the index was
  // built from; the index keeps no copy of them.
  using LineAt = std::function<std::string_view(size_t)>;

  static constexpr int kRows = 9;
  static constexpr int kTokens = 192;
  static constexpr int kWords = kTokens / 64;  // of a row's token mask

  SignatureIndex() = default;
  SignatureIndex(size_t count, const LineAt& line_at);

  size_t size() const { return rows_.size(); }

  // The records, in database order, for which SignatureSimilar(ValuePart(line_at(i)),
  // screen_line, threshold) is true.
  std::vector<uint32_t> Similar(std::string_view screen_line, int32_t threshold, const LineAt& line_at) const;
  // The same for several screen lines, reading the index once: one list per line.
  std::vector<std::vector<uint32_t>> SimilarEach(std::span<const std::string> screen_lines, int32_t threshold,
                                                 const LineAt& line_at) const;

  // The records among `candidates`, in their order, for which SignatureSimilar is true.
  std::vector<uint32_t> SimilarAmong(std::span<const uint32_t> candidates, std::string_view screen_line,
                                     int32_t threshold, const LineAt& line_at) const;

  // The records whose KeyPart equals `key`, in database order.
  std::span<const uint32_t> RecordsOfKey(const std::string& key) const;

 private:
  using Mask = std::array<uint64_t, kWords>;
  struct Query;

  void Scan(std::span<const Query> queries, std::vector<std::vector<uint32_t>>& out,
            const LineAt& line_at) const;

  std::vector<uint8_t> rows_;  // rows of each record's signature; kLiteral when it has more than kRows
  // Per record kWords x kRows words: the first word of every row, then the second, ... so that
  // one word of all rows is read in one stretch.
  std::vector<uint64_t> masks_;
  std::unordered_map<std::string, std::vector<uint32_t>> by_key_;
};

// Question lines as a reader borrows them, with the index built over exactly these lines. Both
// belong to the lender and stay unchanged for the call that lends them.
struct IndexedLines {
  size_t count = 0;
  SignatureIndex::LineAt line_at;  // the question line of record i
  const SignatureIndex& index;
};

}  // namespace nimbo
