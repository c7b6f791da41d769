/*
 * Answers template searches from stored copies of earlier equal searches, and keeps the last
 * hashed region beside its hash. SearchMemo::Match turns away searches it will not store. It then
 * asks Find for an entry equal in sizes, tolerance and miss count, and then equal byte for byte.
 * On a miss it runs the search and passes the result to Add, which evicts the least recently used
 * entries to stay under kMaxEntries and kMaxBytes. HashMemo works on its own and holds only one
 * region.
 */
#include "screen/search_memo.h"

#include <algorithm>
#include <cstring>

#include "gfx/match.h"

namespace nimbo {
namespace {

// Compares packed rows (3 bytes a pixel, no padding) with the view's rows. The caller has already
// matched width and height, so `stored` holds at least 3*width*height bytes.
bool SameRegion(const uint8_t* stored, const ImageView& search) {
  const size_t row = 3 * static_cast<size_t>(search.width());
  ViewRows rows(search);
  for (int32_t y = 0; y < search.height(); ++y, stored += row) {
    if (std::memcmp(stored, rows.Row(y), row) != 0) return false;
  }
  return true;
}

// The same row-by-row comparison for a template image. It stops at the first row that differs.
bool SameTemplate(const uint8_t* stored, const PixelImage& templ) {
  const size_t row = 3 * static_cast<size_t>(templ.width());
  for (int32_t y = 0; y < templ.height(); ++y, stored += row) {
    if (std::memcmp(stored, templ.Row(y), row) != 0) return false;
  }
  return true;
}

}  // namespace

std::optional<Point> SearchMemo::Match(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                       std::optional<int32_t> percent) {
  const auto fresh = [&] {
    return percent ? MatchTemplatePercent(search, templ, tolerance, *percent)
                   : MatchTemplate(search, templ, tolerance);
  };
  // These searches are answered directly and never stored, so no entry holds an invalid view or a
  // template that cannot fit.
  if (!search.valid() || !templ.valid() || templ.width() > search.width() || templ.height() > search.height())
    return fresh();
  // Entries are keyed by the miss count, not the percent, so two percents that give the same count
  // for this template size share an entry.
  const int32_t allowed = percent ? AllowedMisses(*percent, templ.width() * templ.height()) : 0;
  // Only exact searches are capped. A 300x300 region (90000 pixels) is over 65536 and is searched
  // every time, while a percent search of that region is still stored.
  if (allowed == 0 && int64_t{search.width()} * search.height() > kMaxKeptExactPixels) return fresh();
  if (const Entry* kept = Find(search, templ, tolerance, allowed)) return kept->answer;
  const auto answer = fresh();
  Add(search, templ, tolerance, allowed, answer);
  return answer;
}

void SearchMemo::Clear() {
  entries_.clear();
  bytes_ = 0;
}

const SearchMemo::Entry* SearchMemo::Find(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                          int32_t allowed) {
  for (Entry& e : entries_) {
    if (e.width != search.width() || e.height != search.height() || e.tolerance != tolerance ||
        e.allowed != allowed || e.templ_width != templ.width() || e.templ_height != templ.height())
      continue;
    const uint8_t* stored_templ =
        e.pixels.data() + 3 * static_cast<size_t>(e.width) * static_cast<size_t>(e.height);
    if (!SameTemplate(stored_templ, templ) || !SameRegion(e.pixels.data(), search)) continue;
    // The next clock value marks the entry as the most recently used for Add's eviction.
    e.used = ++clock_;
    return &e;
  }
  return nullptr;
}

void SearchMemo::Add(const ImageView& search, const PixelImage& templ, int32_t tolerance, int32_t allowed,
                     std::optional<Point> answer) {
  const size_t region_bytes = 3 * static_cast<size_t>(search.width()) * static_cast<size_t>(search.height());
  const size_t templ_bytes = 3 * static_cast<size_t>(templ.width()) * static_cast<size_t>(templ.height());
  // An entry over a quarter of kMaxBytes (2 MiB) is never stored. For example, a 1000x800 region
  // alone takes 2.4 MB.
  if (region_bytes + templ_bytes > kMaxBytes / 4) return;
  // Drops the entry with the smallest stamp until the new one fits under both the entry count and
  // the byte total.
  while (!entries_.empty() &&
         (entries_.size() >= kMaxEntries || bytes_ + region_bytes + templ_bytes > kMaxBytes)) {
    const auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                         [](const Entry& a, const Entry& b) { return a.used < b.used; });
    bytes_ -= oldest->pixels.size();
    entries_.erase(oldest);
  }
  Entry e{search.width(), search.height(), templ.width(),
          templ.height(), tolerance,       allowed,
          answer,         ++clock_,        {}};
  // Region rows go first and template rows after; Find relies on this layout when it offsets by
  // 3*width*height.
  e.pixels.resize(region_bytes + templ_bytes);
  uint8_t* out = e.pixels.data();
  ViewRows rows(search);
  for (int32_t y = 0; y < search.height(); ++y, out += 3 * static_cast<size_t>(search.width()))
    std::memcpy(out, rows.Row(y), 3 * static_cast<size_t>(search.width()));
  for (int32_t y = 0; y < templ.height(); ++y, out += 3 * static_cast<size_t>(templ.width()))
    std::memcpy(out, templ.Row(y), 3 * static_cast<size_t>(templ.width()));
  bytes_ += e.pixels.size();
  entries_.push_back(std::move(e));
}

uint32_t HashMemo::Hash(const ImageView& region) {
  if (!region.valid()) return kNoHash;
  // A hit needs the same size and identical bytes, and returns the stored hash without hashing
  // again.
  if (region.width() == width_ && region.height() == height_ && SameRegion(pixels_.data(), region))
    return hash_;
  width_ = region.width();
  height_ = region.height();
  const size_t row = 3 * static_cast<size_t>(width_);
  pixels_.resize(row * static_cast<size_t>(height_));
  ViewRows rows(region);
  for (int32_t y = 0; y < height_; ++y)
    std::memcpy(pixels_.data() + row * static_cast<size_t>(y), rows.Row(y), row);
  HashBitmap(region, &hash_);
  return hash_;
}

void HashMemo::Clear() {
  // With a zero size no later region of nonzero size can match, so the next Hash call hashes
  // afresh.
  width_ = 0;
  height_ = 0;
  pixels_.clear();
}

}  // namespace nimbo
