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

std::optional<Point> FindIn(Context& ctx, platform::WindowHandle source, int id, const Rect& rect,
                            std::optional<int32_t> percent) {
  const auto templ = LoadTemplateBitmap(ctx, id);
  if (!templ) return std::nullopt;
  const PixelImage capture = CaptureRect(ctx, source, rect);
  const int32_t tolerance = ctx.capture.MatchTolerance;
  return Shifted(percent ? MatchTemplatePercent(capture, *templ, tolerance, *percent)
                         : MatchTemplate(capture, *templ, tolerance),
                 rect);
}

}  // namespace

std::optional<Point> FindBitmap(Context& ctx, platform::WindowHandle source, int id, const Rect& rect) {
  return FindIn(ctx, source, id, rect, std::nullopt);
}

std::optional<Point> FindBitmapPercent(Context& ctx, platform::WindowHandle source, int id, const Rect& rect,
                                       int32_t percent) {
  return FindIn(ctx, source, id, rect, percent);
}

std::optional<Point> FindBitmapInImage(Context& ctx, const PixelImage& image, int id) {
  const auto templ = LoadTemplateBitmap(ctx, id);
  if (!templ) return std::nullopt;
  return MatchTemplate(image, *templ, ctx.capture.MatchTolerance);
}

int32_t CountColor(Context& ctx, platform::WindowHandle source, Color color, const Rect& rect,
                   int32_t tolerance) {
  return CountPixels(CaptureRect(ctx, source, rect), color, tolerance);
}

std::optional<Rect> FindColorBounds(Context& ctx, platform::WindowHandle source, Color color,
                                    const Rect& rect, int32_t tolerance, int32_t max_distance) {
  auto box = ColorBounds(CaptureRect(ctx, source, rect), color, tolerance, max_distance);
  if (box) {
    box->left += rect.left;
    box->right += rect.left;
    box->top += rect.top;
    box->bottom += rect.top;
  }
  return box;
}

}  // namespace nimbo
