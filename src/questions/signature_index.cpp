#include "questions/signature_index.h"

#include <algorithm>
#include <bit>

#include "questions/clue_lines.h"

namespace nimbo {

namespace {

constexpr uint8_t kLiteral = 0xFF;

// ValuePart without the copy.
std::string_view ValueView(std::string_view line) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon + 1 == line.size()) return line;
  return line.substr(colon + 1);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The scan token a text stands for, or -1: "00" to "09" and "10" to "191" as the scan writes them.
int TokenOf(std::string_view t) {
  if (t.size() == 2 && IsDigit(t[0]) && IsDigit(t[1])) return (t[0] - '0') * 10 + (t[1] - '0');
  if (t.size() == 3 && t[0] >= '1' && t[0] <= '9' && IsDigit(t[1]) && IsDigit(t[2])) {
    const int v = (t[0] - '0') * 100 + (t[1] - '0') * 10 + (t[2] - '0');
    return v < SignatureIndex::kTokens ? v : -1;
  }
  return -1;
}

template <typename Mask>
void SetBit(Mask& m, int bit) {
  m[static_cast<size_t>(bit) / 64] |= uint64_t{1} << (bit % 64);
}

// The scan tokens that occur inside `row`. A token holds digits only, so it can only occur
// inside a run of digits; every two- and three-digit piece of every run is one.
template <typename Mask>
Mask TokensInside(std::string_view row) {
  Mask m{};
  size_t i = 0;
  while (i < row.size()) {
    if (!IsDigit(row[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < row.size() && IsDigit(row[end])) ++end;
    for (size_t s = i; s + 2 <= end; ++s) {
      for (size_t len = 2; len <= 3 && s + len <= end; ++len) {
        const int t = TokenOf(row.substr(s, len));
        if (t >= 0) SetBit(m, t);
      }
    }
    i = end;
  }
  return m;
}

size_t CountRows(std::string_view s) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), ','));
}

}  // namespace

// One screen line prepared for the scan of the records.
struct SignatureIndex::Query {
  bool any = false;                               // false: nothing can be similar (empty line, no row)
  size_t rows = 0;                                // rows of the screen line
  std::array<uint64_t, kWords * kRows> tokens{};  // word w of row k at w * kRows + k, as the records
  // By the number c of rows compared (the fewer of the record's and the screen line's): the
  // misses still allowed, -1 when nothing passes; and whether the masks count the screen
  // tokens exactly (each a scan token, written once).
  std::array<int, kRows + 1> allowed{};
  std::array<bool, kRows + 1> exact{};
  std::string_view line;
  int32_t threshold = 0;

  Query(std::string_view screen_line, int32_t threshold_percent)
      : line(screen_line), threshold(threshold_percent) {
    if (line.empty()) return;
    rows = CountRows(line);
    std::array<int, kRows> total{};
    std::array<bool, kRows> row_exact{};
    size_t pos = 0;
    for (size_t k = 0; k < std::min<size_t>(rows, kRows); ++k) {
      const size_t comma = line.find(',', pos);
      const std::string_view row = line.substr(pos, comma - pos);
      pos = comma + 1;
      int count = 0;
      int distinct = 0;
      size_t start = 0;
      while (start < row.size()) {
        size_t dash = row.find('-', start);
        if (dash == std::string_view::npos) dash = row.size();
        if (dash > start) {
          ++count;
          const int t = TokenOf(row.substr(start, dash - start));
          const uint64_t bit = t < 0 ? 0 : uint64_t{1} << (t % 64);
          uint64_t& word = tokens[static_cast<size_t>(t < 0 ? 0 : t) / 64 * kRows + k];
          if (t >= 0 && !(word & bit)) {
            word |= bit;
            ++distinct;
          }
        }
        start = dash + 1;
      }
      total[k] = count;
      row_exact[k] = count == distinct;
    }
    int sum = 0;
    bool all_exact = true;
    for (size_t c = 0; c <= kRows; ++c) {
      exact[c] = all_exact;
      allowed[c] = AllowedMisses(sum, threshold);
      any = any || allowed[c] >= 0;
      if (c < kRows && c < rows) {
        sum += total[c];
        all_exact = all_exact && row_exact[c];
      }
    }
    any = any || rows > kRows;  // records with more rows are compared literally
  }

  // total minus the fewest found tokens that pass, in SignatureSimilar's single precision.
  static int AllowedMisses(int total, int32_t threshold) {
    if (total == 0) return -1;
    const auto passes = [&](int found) {
      return static_cast<float>(found) / static_cast<float>(total) * 100.0f >= static_cast<float>(threshold);
    };
    if (!passes(total)) return -1;
    int lo = 0;
    int hi = total;  // passes(hi)
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      if (passes(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return total - lo;
  }
};

SignatureIndex::SignatureIndex(size_t count, const LineAt& line_at) {
  rows_.resize(count);
  masks_.resize(count * kWords * kRows);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view line = line_at(i);
    const size_t colon = line.find(':');
    by_key_[std::string(colon == std::string_view::npos ? std::string_view{} : line.substr(0, colon))]
        .push_back(static_cast<uint32_t>(i));
    const std::string_view value = ValueView(line);
    const size_t rows = CountRows(value);
    if (rows > kRows) {
      rows_[i] = kLiteral;
      continue;
    }
    rows_[i] = static_cast<uint8_t>(rows);
    size_t pos = 0;
    for (size_t k = 0; k < rows; ++k) {
      const size_t comma = value.find(',', pos);
      const Mask m = TokensInside<Mask>(value.substr(pos, comma - pos));
      for (size_t w = 0; w < kWords; ++w) masks_[(i * kWords + w) * kRows + k] = m[w];
      pos = comma + 1;
    }
  }
}

namespace {

// The loop over the records, written once and compiled for several processors: the misses are
// counted millions of times per vote, with the popcount instruction where there is one, with a
// vector one where there is that.
// Whether record i (its rows and masks given) is similar to the query's screen line: excluded by
// its misses, accepted when the masks count exactly, else decided by `literal`.
template <typename Query, typename Decide>
[[gnu::always_inline]] inline bool Accepts(size_t i, uint8_t record_rows, const uint64_t* record,
                                           const Query& query, Decide&& literal) {
  constexpr size_t kRows = SignatureIndex::kRows;
  constexpr size_t kWords = SignatureIndex::kWords;
  if (!query.any) return false;
  if (record_rows == kLiteral) return literal(i, query);
  const size_t c = std::min<size_t>(record_rows, query.rows);
  const int allowed = query.allowed[c];
  if (allowed < 0) return false;
  // All words at once, without stopping early: a test after each word is taken about
  // half the time and costs more in mispredictions than the counting it saves.
  int misses = 0;
  if (c == kRows) {
    for (size_t k = 0; k < kWords * kRows; ++k) misses += std::popcount(query.tokens[k] & ~record[k]);
  } else {
    for (size_t w = 0; w < kWords; ++w) {
      for (size_t k = 0; k < c; ++k)
        misses += std::popcount(query.tokens[w * kRows + k] & ~record[w * kRows + k]);
    }
  }
  if (misses > allowed) return false;
  return query.exact[c] || literal(i, query);
}

// The loop over the records, written once and compiled for several processors: the misses are
// counted millions of times per vote, with the popcount instruction where there is one, with a
// vector one where there is that.
template <typename Query, typename Decide>
[[gnu::always_inline]] inline void ScanRecords(std::span<const uint8_t> rows, const uint64_t* masks,
                                               std::span<const Query> queries, Decide&& literal,
                                               std::vector<std::vector<uint32_t>>& out) {
  constexpr size_t kRecordWords = SignatureIndex::kWords * SignatureIndex::kRows;
  for (size_t i = 0; i < rows.size(); ++i) {
    for (size_t q = 0; q < queries.size(); ++q) {
      if (Accepts(i, rows[i], masks + i * kRecordWords, queries[q], literal))
        out[q].push_back(static_cast<uint32_t>(i));
    }
  }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define NIMBO_POPCNT_DISPATCH 1
template <typename Query, typename Decide>
__attribute__((target("popcnt"))) void ScanRecordsPopcnt(std::span<const uint8_t> rows, const uint64_t* masks,
                                                         std::span<const Query> queries, Decide&& literal,
                                                         std::vector<std::vector<uint32_t>>& out) {
  ScanRecords(rows, masks, queries, literal, out);
}
template <typename Query, typename Decide>
__attribute__((target("popcnt,avx2,avx512f,avx512vl,avx512vpopcntdq"))) void ScanRecordsVector(
    std::span<const uint8_t> rows, const uint64_t* masks, std::span<const Query> queries, Decide&& literal,
    std::vector<std::vector<uint32_t>>& out) {
  ScanRecords(rows, masks, queries, literal, out);
}
#endif

}  // namespace

void SignatureIndex::Scan(std::span<const Query> queries, std::vector<std::vector<uint32_t>>& out,
                          const LineAt& line_at) const {
  const auto literal = [&](size_t i, const Query& q) {
    return SignatureSimilar(ValueView(line_at(i)), q.line, q.threshold);
  };
  const std::span<const uint8_t> rows(rows_);
#ifdef NIMBO_POPCNT_DISPATCH
  if (__builtin_cpu_supports("avx512vpopcntdq") && __builtin_cpu_supports("avx512vl")) {
    ScanRecordsVector(rows, masks_.data(), queries, literal, out);
    return;
  }
  if (__builtin_cpu_supports("popcnt")) {
    ScanRecordsPopcnt(rows, masks_.data(), queries, literal, out);
    return;
  }
#endif
  ScanRecords(rows, masks_.data(), queries, literal, out);
}

std::vector<uint32_t> SignatureIndex::Similar(std::string_view screen_line, int32_t threshold,
                                              const LineAt& line_at) const {
  const Query query(screen_line, threshold);
  std::vector<std::vector<uint32_t>> out(1);
  Scan(std::span<const Query>(&query, 1), out, line_at);
  return std::move(out[0]);
}

std::vector<std::vector<uint32_t>> SignatureIndex::SimilarEach(std::span<const std::string> screen_lines,
                                                               int32_t threshold,
                                                               const LineAt& line_at) const {
  std::vector<Query> queries;
  queries.reserve(screen_lines.size());
  for (const std::string& line : screen_lines) queries.emplace_back(line, threshold);
  std::vector<std::vector<uint32_t>> out(screen_lines.size());
  Scan(queries, out, line_at);
  return out;
}

std::vector<uint32_t> SignatureIndex::SimilarAmong(std::span<const uint32_t> candidates,
                                                   std::string_view screen_line, int32_t threshold,
                                                   const LineAt& line_at) const {
  const Query query(screen_line, threshold);
  const auto literal = [&](size_t i, const Query& q) {
    return SignatureSimilar(ValueView(line_at(i)), q.line, q.threshold);
  };
  std::vector<uint32_t> out;
  for (const uint32_t i : candidates) {
    if (Accepts(i, rows_[i], masks_.data() + size_t{i} * kWords * kRows, query, literal)) out.push_back(i);
  }
  return out;
}

std::span<const uint32_t> SignatureIndex::RecordsOfKey(const std::string& key) const {
  const auto it = by_key_.find(key);
  if (it == by_key_.end()) return {};
  return it->second;
}

}  // namespace nimbo
