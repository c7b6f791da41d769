/*
 * Collects up to ten snapshots of a run, one per caption, and lays them out in one PNG. Keep
 * halves the program's current screen frame and outlines everything the scan detected on it:
 * action rectangles marked 'X' in the display state, the puzzle board, highlight centres, blank
 * cells and pick points. It stores that image beside the painted program window. Write tiles the
 * stored moments two to a row on a dark grey sheet, each under a numbered caption, and saves it in
 * the given folder.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gfx/geometry.h"
#include "gfx/match.h"
#include "gfx/paint.h"
#include "linux/image_file.h"
#include "ui/bitmap_font.h"
#include "ui/image_canvas.h"
#include "ui/main_window.h"

namespace nimbo::tool {
namespace {

// Maps full-frame coordinates onto the half-size image by integer division, e.g. {11, 20, 101, 61}
// becomes {5, 10, 50, 30}.
Rect Halved(const Rect& r) {
  return {r.left / 2, r.top / 2, r.right / 2, r.bottom / 2};
}

}  // namespace

void ContactSheet::Keep(const std::string& caption, app::Program& program, const PixelImage& program_window) {
  // A repeated caption, or any caption once ten moments are stored, is ignored. The caption is
  // recorded before the frame check, so a caption first seen without a valid frame is never
  // retried.
  if (std::find(kept_.begin(), kept_.end(), caption) != kept_.end() || moments_.size() >= 10) return;
  kept_.push_back(caption);
  const PixelImage& seen = program.screen().frame();
  if (!seen.valid()) return;
  const Context& ctx = program.context();
  const StateString& state = program.display().state();
  std::vector<Rect> found;
  // Only indices 0 to 46 of the state string are read; each 'X' there outlines the action
  // rectangle of the same index.
  for (size_t n = 0; n < state.size() && n <= 46; ++n) {
    if (state[n] == 'X') found.push_back(program.screen().game.ActionRects[n]);
  }
  // A negative left edge means no board was found.
  if (ctx.scan.ScreenLayout == layout::kPuzzle && ctx.scan.BoardRect.left >= 0)
    found.push_back(ctx.scan.BoardRect);
  // Each detected point gets a small square around it so it shows on the halved image.
  for (const Point& p : ctx.scan.HighlightCenters) found.push_back(RectAroundPoint(6, p));
  for (const Point& p : ctx.scan.BlankCells) found.push_back(RectAroundPoint(6, p));
  for (const Point& p : ctx.scan.PickPoints) found.push_back(RectAroundPoint(6, p));
  PixelImage half = HalfSize(seen);
  for (const Rect& r : found) {
    OutlineRect(half, Halved(r));
    // The rectangle plus one grown by a pixel gives a two-pixel-wide outline.
    OutlineRect(half, GrowRect(Halved(r), 1));
  }
  moments_.push_back({caption, std::move(half), program_window});
}

std::string ContactSheet::Write(const std::string& folder) const {
  if (moments_.empty()) return "";
  constexpr int32_t kGap = 8;
  constexpr int32_t kCaption = 22;
  // Every tile is sized from the first moment's snapshot.
  const int32_t seen_w = moments_.front().seen.width();
  const int32_t seen_h = moments_.front().seen.height();
  const int32_t tile_w = seen_w + kGap + ui::kSkinSize.x;
  const int32_t tile_h = kCaption + std::max(seen_h, ui::kSkinSize.y);
  const int32_t columns = 2;
  // Rows round up, e.g. 3 moments give 2 rows; with a 400-pixel-wide snapshot and a 300-pixel
  // skin, tile_w is 708 and the sheet 8 + 2 * 716 = 1440 wide.
  const int32_t rows = static_cast<int32_t>((moments_.size() + 1) / 2);
  PixelImage sheet(kGap + columns * (tile_w + kGap), kGap + rows * (tile_h + kGap),
                   MakeColor(0x30, 0x30, 0x30));
  ui::ImageCanvas canvas(sheet);
  for (size_t i = 0; i < moments_.size(); ++i) {
    const Moment& m = moments_[i];
    const Point at{kGap + static_cast<int32_t>(i % 2) * (tile_w + kGap),
                   kGap + static_cast<int32_t>(i / 2) * (tile_h + kGap)};
    ui::DrawText(sheet, at.x, at.y + 2, std::to_string(i + 1) + ". " + m.caption, MakeColor(255, 255, 255),
                 2);
    canvas.Copy(m.seen, {0, 0}, {at.x, at.y + kCaption}, m.seen.width(), m.seen.height());
    canvas.Copy(m.program, {0, 0}, {at.x + seen_w + kGap, at.y + kCaption}, m.program.width(),
                m.program.height());
  }
  std::error_code ec;
  // A failed directory creation is not reported here; it shows when the save below fails.
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / "contact_sheet.png").string();
  std::string error;
  if (!linux_backend::SaveImageFile(path, sheet, &error)) {
    std::printf("cannot write %s: %s\n", path.c_str(), error.c_str());
    return "";
  }
  return path;
}

}  // namespace nimbo::tool
