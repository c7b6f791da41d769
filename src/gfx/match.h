// Template matching and colour counting over images or regions of them (views). Each answer
// depends on the arguments alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gfx/image.h"
#include "gfx/image_view.h"

namespace nimbo {

// How many positions or pixels a search may test at once: one, sixteen (SSE2) or thirty-two
// (AVX2). Every path gives the same answers. A path this build or processor lacks runs as the
// widest one below it that it has.
enum class MatchPath : uint8_t { kScalar, kSse2, kAvx2 };

// The widest path this build and processor run; the searches take it unless told otherwise.
MatchPath BestMatchPath();
// Every path this build and processor run, from kScalar up to BestMatchPath().
std::span<const MatchPath> AvailableMatchPaths();

// First position in raster order where every template pixel passes the colour test; the
// result is the centre (ox + Tw / 2, oy + Th / 2) in search-image coordinates.
std::optional<Point> MatchTemplate(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                   MatchPath path = BestMatchPath());
// As MatchTemplate, but a position passes while at most AllowedMisses(percent, Tw * Th) pixels
// fail.
std::optional<Point> MatchTemplatePercent(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                          int32_t percent, MatchPath path = BestMatchPath());
// truncate(percent / 100 * pixel_count) in single precision, within [0, pixel_count].
int32_t AllowedMisses(int32_t percent, int32_t pixel_count);

// How a template fares at one position: the template pixels that fail the colour test there
// (MatchTemplatePercent accepts the position exactly when this is within its allowance).
struct Candidate {
  Point centre;    // as the matchers report a hit: (ox + Tw / 2, oy + Th / 2)
  int32_t misses;  // failing template pixels
};
// The template laid on `search` with its top-left at (ox, oy); -1 when it does not fit.
int32_t CountMisses(const ImageView& search, const PixelImage& templ, int32_t tolerance, int32_t ox,
                    int32_t oy);
// The position with the fewest failing pixels, the first in raster order among equals; nullopt
// when the template does not fit. `except`, when given, leaves out positions whose centre lies
// in it (the place already known, to find the nearest rival). Positions failing on `give_up_at`
// pixels or more are not counted (nullopt when every position does): a caller that only cares
// about near candidates saves counting the far ones.
std::optional<Candidate> BestCandidate(const ImageView& search, const PixelImage& templ, int32_t tolerance,
                                       const Rect* except = nullptr, int32_t give_up_at = INT32_MAX);

int32_t CountPixels(const ImageView& image, Color color, int32_t tolerance, MatchPath path = BestMatchPath());

// Bounding box of matching pixels, limited to those within `max_distance` (per axis) of the
// first match in raster order; 0 means no limit.
std::optional<Rect> ColorBounds(const ImageView& image, Color color, int32_t tolerance, int32_t max_distance,
                                MatchPath path = BestMatchPath());

}  // namespace nimbo
