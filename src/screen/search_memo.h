// The answers of the scanner's recent template searches. The play loop searches the same
// unchanged regions of its frames tick after tick, so a search equal to a recent one takes the
// answer it had instead of searching again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/hash.h"
#include "gfx/image.h"
#include "gfx/image_view.h"

namespace nimbo {

class SearchMemo {
 public:
  static constexpr size_t kMaxEntries = 48;
  static constexpr size_t kMaxBytes = size_t{8} << 20;
  // Exact searches of regions larger than this are not kept: such a scan rejects most positions
  // at their first pixels and costs less than comparing and copying the region (the board,
  // searched for an empty square after every move, would fill the memo with copies differing in
  // a few rows).
  static constexpr int64_t kMaxKeptExactPixels = 64 << 10;

  // MatchTemplate (no percent) or MatchTemplatePercent, answered from an equal search kept
  // here where there is one. Equal means the same region pixels, template pixels, tolerance and
  // allowed misses, compared byte for byte, never by a hash: the answer is exactly the one the
  // search would find.
  std::optional<Point> Match(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                             std::optional<int32_t> percent);

  // Drops every kept answer.
  void Clear();

 private:
  struct Entry {
    int32_t width, height, templ_width, templ_height, tolerance, allowed;
    std::optional<Point> answer;
    uint64_t used;
    std::vector<uint8_t> pixels;  // the region's rows from the top, then the template's
  };

  const Entry* Find(const ImageView& search, const PixelImage& templ, int32_t tolerance, int32_t allowed);
  void Add(const ImageView& search, const PixelImage& templ, int32_t tolerance, int32_t allowed,
           std::optional<Point> answer);

  std::vector<Entry> entries_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
};

// The last region hashed and its hash. A puzzle's picture region stays the same scan after scan,
// and comparing its bytes with the ones kept costs a fraction of hashing them again.
class HashMemo {
 public:
  // HashBitmap's hash of `region` (kNoHash for an invalid one), taken from the last call when the
  // region's pixels are the same, compared byte for byte.
  uint32_t Hash(const ImageView& region);
  void Clear();

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  uint32_t hash_ = kNoHash;
  std::vector<uint8_t> pixels_;  // the region's rows from the top
};

}  // namespace nimbo
