/*
 * Finds reference bitmaps and colours inside a rectangle of the scan's frame, read in place
 * through an ImageView. The view goes to the gfx matchers, or to the SearchMemo when one is given.
 * Points and bounds come back relative to the view and are shifted into frame coordinates.
 * FindBitmap and FindBitmapPercent differ only in whether a percent reaches Match.
 * FindBitmapInImage searches a whole image and needs no shift.
 */
#include "screen/match.h"

#include "screen/capture.h"

namespace nimbo {
namespace {

// Adds the rectangle's top-left corner to a hit, so (3, 4) found in a rectangle starting at (100,
// 200) becomes (103, 204). A miss passes through as it is.
std::optional<Point> Shifted(std::optional<Point> p, const Rect& rect) {
  if (p) {
    p->x += rect.left;
    p->y += rect.top;
  }
  return p;
}

std::optional<Point> Match(const ImageView& region, const PixelImage& templ, int32_t tolerance,
                           std::optional<int32_t> percent, SearchMemo* memo) {
  // The memo gets the same arguments, percent included, so an exact search and a percent search of
  // the same reference stay distinct.
  if (memo) return memo->Match(region, templ, tolerance, percent);
  // Whether a percent is present chooses the matcher.
  return percent ? MatchTemplatePercent(region, templ, tolerance, *percent)
                 : MatchTemplate(region, templ, tolerance);
}

std::optional<Point> FindIn(platform::Resources& resources, const PixelImage& frame, int id, const Rect& rect,
                            int32_t tolerance, std::optional<int32_t> percent, SearchMemo* memo) {
  const auto templ = LoadTemplateBitmap(resources, id);
  // The reference is loaded at every call; an unknown id gives no hit.
  if (!templ) return std::nullopt;
  return Shifted(Match(ImageView(frame, rect), *templ, tolerance, percent, memo), rect);
}

}  // namespace

std::optional<Point> FindBitmap(platform::Resources& resources, const PixelImage& frame, int id,
                                const Rect& rect, int32_t tolerance, SearchMemo* memo) {
  return FindIn(resources, frame, id, rect, tolerance, std::nullopt, memo);
}

std::optional<Point> FindBitmapPercent(platform::Resources& resources, const PixelImage& frame, int id,
                                       const Rect& rect, int32_t tolerance, int32_t percent,
                                       SearchMemo* memo) {
  return FindIn(resources, frame, id, rect, tolerance, percent, memo);
}

std::optional<Point> FindBitmapInImage(platform::Resources& resources, const PixelImage& image, int id,
                                       int32_t tolerance, SearchMemo* memo) {
  const auto templ = LoadTemplateBitmap(resources, id);
  if (!templ) return std::nullopt;
  return Match(image, *templ, tolerance, std::nullopt, memo);
}

int32_t CountColor(const PixelImage& frame, Color color, const Rect& rect, int32_t tolerance) {
  return CountPixels(ImageView(frame, rect), color, tolerance);
}

std::optional<Rect> FindColorBounds(const PixelImage& frame, Color color, const Rect& rect, int32_t tolerance,
                                    int32_t max_distance) {
  // ColorBounds answers in view coordinates; each edge is moved by the rectangle's corner, as
  // Shifted does for points.
  auto box = ColorBounds(ImageView(frame, rect), color, tolerance, max_distance);
  if (box) {
    box->left += rect.left;
    box->right += rect.left;
    box->top += rect.top;
    box->bottom += rect.top;
  }
  return box;
}

}  // namespace nimbo
