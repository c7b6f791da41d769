#include "screen/match.h"

#include "screen/capture.h"

namespace nimbo {
namespace {

std::optional<Point> Shifted(std::optional<Point> p, const Rect& rect) {
  if (p) {
    p->x += rect.left;
    p->y += rect.top;
  }
  return p;
}

std::optional<Point> FindIn(platform::Resources& resources, const PixelImage& frame, int id, const Rect& rect,
                            int32_t tolerance, std::optional<int32_t> percent) {
  const auto templ = LoadTemplateBitmap(resources, id);
  if (!templ) return std::nullopt;
  const ImageView region(frame, rect);
  return Shifted(percent ? MatchTemplatePercent(region, *templ, tolerance, *percent)
                         : MatchTemplate(region, *templ, tolerance),
                 rect);
}

}  // namespace

std::optional<Point> FindBitmap(platform::Resources& resources, const PixelImage& frame, int id,
                                const Rect& rect, int32_t tolerance) {
  return FindIn(resources, frame, id, rect, tolerance, std::nullopt);
}

std::optional<Point> FindBitmapPercent(platform::Resources& resources, const PixelImage& frame, int id,
                                       const Rect& rect, int32_t tolerance, int32_t percent) {
  return FindIn(resources, frame, id, rect, tolerance, percent);
}

std::optional<Point> FindBitmapInImage(platform::Resources& resources, const PixelImage& image, int id,
                                       int32_t tolerance) {
  const auto templ = LoadTemplateBitmap(resources, id);
  if (!templ) return std::nullopt;
  return MatchTemplate(image, *templ, tolerance);
}

int32_t CountColor(const PixelImage& frame, Color color, const Rect& rect, int32_t tolerance) {
  return CountPixels(ImageView(frame, rect), color, tolerance);
}

std::optional<Rect> FindColorBounds(const PixelImage& frame, Color color, const Rect& rect, int32_t tolerance,
                                    int32_t max_distance) {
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
