/*
 * Draws every screen of the practice game into a PixelImage, reading the Game only through its
 * const accessors. RenderGame clears or reallocates the page, draws the current screen, then draws
 * the home icon over it, and draws the overlay dialog last so that the darkening covers everything
 * beneath. DrawPageAt renders at the target's width and copies the result into an area, with the
 * site background filling any rows below. Theme pictures and colours replace the drawn art where
 * the theme has them. Hover highlighting comes from the game's pointer through Hovered and Lift.
 */
#include "practice/draw.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "gfx/geometry.h"
#include "practice/paint.h"
#include "ui/bitmap_font.h"

namespace nimbo::practice {

namespace {

// Site and screen colours.
constexpr Color kSiteBackground = MakeColor(0xE4, 0xE8, 0xF0);
constexpr Color kTopBarLeft = MakeColor(20, 30, 70);
constexpr Color kTopBarRight = MakeColor(34, 50, 104);
constexpr Color kTitleColor = MakeColor(255, 236, 190);
constexpr Color kCream = MakeColor(250, 238, 210);
constexpr Color kInk = MakeColor(40, 50, 110);
constexpr Color kWrongInk = MakeColor(200, 30, 30);
constexpr Color kNumberInk = MakeColor(70, 70, 90);
constexpr Color kGridLine = MakeColor(70, 50, 30);
constexpr Color kBoardWood = MakeColor(222, 184, 135);
constexpr Color kBlockColor = MakeColor(45, 45, 65);
constexpr Color kWhite = MakeColor(255, 255, 255);
// Every tint below keeps a channel under 160, so no filled or selected cell looks blank.
constexpr Color kFilledCell = MakeColor(156, 204, 240);
constexpr Color kLockedCell = MakeColor(150, 215, 160);
constexpr Color kWordCell = MakeColor(250, 230, 140);
constexpr Color kPanelFrame = MakeColor(120, 80, 45);
constexpr Color kPanelBevel = MakeColor(176, 128, 78);
constexpr Color kPanelInside = MakeColor(70, 90, 110);
constexpr Color kTileBorder = MakeColor(110, 60, 20);
constexpr Color kSolvedTile = MakeColor(200, 150, 100);
constexpr Color kTileInk = MakeColor(90, 55, 25);
constexpr Color kTickGreen = MakeColor(20, 140, 30);
constexpr Color kBadgeWhite = MakeColor(250, 250, 250);
constexpr Color kOverlayBlue = MakeColor(40, 90, 200);
// Amount Brighter adds to a hovered element's colours.
constexpr int32_t kHoverLift = 35;

// BrowserView sends (-1, -1) when the mouse leaves the page, so a pointer off the page lifts none
// of the buttons drawn here.
bool Hovered(const Game& game, const Rect& rect) {
  return PointInRect(rect, game.pointer());
}

Color Lift(Color c, bool hover) {
  return hover ? Brighter(c, kHoverLift) : c;
}

void DrawTopBar(PixelImage& page, std::string_view subtitle) {
  for (int32_t x = 0; x < page.width(); ++x)
    page.Set(x, 0, Mix(kTopBarLeft, kTopBarRight, std::min(x, kPageWidth) * 255 / kPageWidth));
  // Rows 1 to 58 are copies of row 0, which saves computing the mix on every row. Row 59 is a dark
  // rule under the bar.
  for (int32_t y = 1; y < 59; ++y) Blit(page, ImageView(page, {0, 0, page.width() - 1, 0}), {0, y});
  FillRect(page, {0, 59, page.width() - 1, 59}, MakeColor(10, 15, 35));
  ui::DrawText(page, 20, 14, "CROSSWORD COVE", kTitleColor, 2);
  ui::DrawText(page, 22, 38, subtitle, MakeColor(170, 185, 220), 1);
}

// A theme's picture in place of the art of `slot`, at the slot's top-left corner; false when the
// theme has none.
bool DrawThemePicture(PixelImage& page, const std::optional<PixelImage>& picture, const Rect& slot) {
  if (!picture) return false;
  // The picture is drawn at its own size from the slot's corner, not fitted to the slot.
  Blit(page, ImageView(*picture), {slot.left, slot.top});
  return true;
}

void DrawHomeIcon(PixelImage& page, const Theme& theme) {
  const Rect r = HomeIconRect(page.width());
  if (DrawThemePicture(page, theme.home_icon, r)) return;
  // A light rim around the dark square keeps the icon from matching a pixel off its place.
  FillRect(page, r, MakeColor(205, 210, 225));
  // Shrinking by one on each side leaves the one-pixel rim.
  FillRect(page, GrowRect(r, -1), MakeColor(25, 25, 35));
  const Point roof[] = {{r.left + 11, r.top + 3}, {r.left + 20, r.top + 12}, {r.left + 2, r.top + 12}};
  FillPolygon(page, roof, 3, kWhite);
  FillRect(page, {r.left + 5, r.top + 11, r.left + 17, r.top + 19}, kWhite);
  FillRect(page, {r.left + 10, r.top + 14, r.left + 12, r.top + 19}, MakeColor(25, 25, 35));
  FillRect(page, {r.left + 15, r.top + 4, r.left + 16, r.top + 8}, kWhite);  // chimney
}

void DrawBody(PixelImage& page, Color top, Color bottom) {
  // The body runs from just below the top bar (row 60) to the page's last row, across the full
  // width.
  VerticalGradient(page, {0, 60, page.width() - 1, kPageHeight - 1}, top, bottom);
}

// A wooden button filling `rect`, as the reveal and done buttons.
void DrawWoodButton(PixelImage& page, const Rect& rect, std::string_view label, bool hover,
                    const Theme& theme) {
  FillRoundRect(page, rect, 5, Lift(MakeColor(80, 45, 20), hover));
  const Rect face = GrowRect(rect, -2);
  const Color top = theme.wood_button.value_or(MakeColor(196, 134, 72));
  // With a theme colour, the bottom of the gradient is that colour scaled by 5/7, so it stays
  // darker than the top.
  const Color bottom = theme.wood_button ? Scaled(*theme.wood_button, 5, 7) : MakeColor(140, 86, 40);
  VerticalGradient(page, face, Lift(top, hover), Lift(bottom, hover));
  // Grain: a few darker streaks of different lengths.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t y = face.top + 5 + i * 8;
    // The modulo offsets vary the streaks: i = 0 spans left+4 to right-6, i = 1 spans left+27 to
    // right-23, and i = 3 spans left+11 to right-28.
    const int32_t from = face.left + 4 + (i * 23) % 31;
    const int32_t to = face.right - 6 - (i * 17) % 29;
    // Streaks within two rows of the face's bottom are skipped, so short buttons get fewer.
    if (y < face.bottom - 2) FillRect(page, {from, y, to, y}, Lift(MakeColor(120, 72, 34), hover));
  }
  DrawTextCentred(page, face, label, Lift(kCream, hover), 2);
}

// A glossy button filling `rect`; `orange` for the orange ones, else yellow.
void DrawGlossyButton(PixelImage& page, const Rect& rect, std::string_view label, bool orange, bool hover) {
  const Color outline = orange ? MakeColor(150, 60, 10) : MakeColor(170, 110, 10);
  const Color top = orange ? MakeColor(255, 182, 96) : MakeColor(255, 238, 136);
  const Color middle = orange ? MakeColor(240, 130, 30) : MakeColor(246, 200, 50);
  const Color bottom = orange ? MakeColor(215, 95, 15) : MakeColor(230, 170, 20);
  FillRoundRect(page, rect, 10, Lift(outline, hover));
  const Rect face = GrowRect(rect, -2);
  // The split sits two fifths down the face; for a face 40 rows high, mid is top + 16.
  const int32_t mid = face.top + (face.bottom - face.top) * 2 / 5;
  VerticalGradient(page, {face.left, face.top, face.right, mid}, Lift(top, hover), Lift(middle, hover));
  VerticalGradient(page, {face.left, mid + 1, face.right, face.bottom}, Lift(middle, hover),
                   Lift(bottom, hover));
  // Round the face's corners again so the outline shows around them.
  for (int32_t i = 0; i < 4; ++i) {
    // Each row i fills 4 - i pixels into a corner, from 4 at the edge row to 1 at the fourth,
    // making a small staircase.
    FillRect(page, {face.left, face.top + i, face.left + 3 - i, face.top + i}, Lift(outline, hover));
    FillRect(page, {face.right - 3 + i, face.top + i, face.right, face.top + i}, Lift(outline, hover));
    FillRect(page, {face.left, face.bottom - i, face.left + 3 - i, face.bottom - i}, Lift(outline, hover));
    FillRect(page, {face.right - 3 + i, face.bottom - i, face.right, face.bottom - i}, Lift(outline, hover));
  }
  // A shine streak near the top.
  FillRect(page, {face.left + 12, face.top + 3, face.right - 12, face.top + 4},
           Lift(Brighter(top, 12), hover));
  const Color ink = orange ? kWhite : MakeColor(90, 50, 10);
  // The label area starts just above the split. Only the orange buttons' white ink brightens on
  // hover.
  DrawTextCentred(page, {face.left, mid - 2, face.right, face.bottom}, label, Lift(ink, hover && orange), 2);
}

// ---- Puzzle screen --------------------------------------------------------------------------

void DrawFrameButton(PixelImage& page, const Theme& theme) {
  const Point c = kPuzzleOrigin;
  // The button is centred on kPuzzleOrigin, the point that clue and position offsets are measured
  // from.
  if (DrawThemePicture(page, theme.frame_button, RectAroundPoint(9, c))) return;
  FillCircle(page, c, 9, MakeColor(255, 226, 160));
  FillCircle(page, c, 7, MakeColor(245, 128, 20));
  // The dark curved stroke: the left half of a ring.
  for (int32_t dy = -6; dy <= 6; ++dy) {
    for (int32_t dx = -6; dx <= 0; ++dx) {
      const int32_t d2 = dx * dx + dy * dy;
      // Squared distances of 16 to 30 give a ring of radius 4 to about 5.5; dx ≤ 0 keeps only its
      // left half.
      if (d2 >= 16 && d2 <= 30) page.Set(c.x + dx, c.y + dy, MakeColor(70, 28, 0));
    }
  }
  FillRect(page, {c.x + 2, c.y - 5, c.x + 3, c.y - 4}, kWhite);  // glint
  FillRect(page, {c.x + 1, c.y - 1, c.x + 2, c.y + 1}, MakeColor(70, 28, 0));
}

void DrawBonus(PixelImage& page, const Rect& cell, std::string_view kind) {
  const Point c = RectCenter(cell);
  // "star" and "tiki" get their own shapes. Any other kind, such as "multipleobj", is drawn as
  // three coins.
  if (kind == "star") {
    // Ten points alternate between outer tips and inner corners, making a five-pointed star around
    // the cell centre.
    const Point star[] = {{c.x, c.y - 15},      {c.x + 4, c.y - 5}, {c.x + 15, c.y - 5},  {c.x + 6, c.y + 2},
                          {c.x + 10, c.y + 14}, {c.x, c.y + 7},     {c.x - 10, c.y + 14}, {c.x - 6, c.y + 2},
                          {c.x - 15, c.y - 5},  {c.x - 4, c.y - 5}};
    FillPolygon(page, star, 10, MakeColor(255, 214, 40));
  } else if (kind == "tiki") {
    FillRoundRect(page, {c.x - 9, c.y - 15, c.x + 9, c.y + 15}, 5, MakeColor(150, 95, 45));
    FillRect(page, {c.x - 6, c.y - 8, c.x - 2, c.y - 4}, MakeColor(250, 240, 200));
    FillRect(page, {c.x + 2, c.y - 8, c.x + 6, c.y - 4}, MakeColor(250, 240, 200));
    FillRect(page, {c.x - 5, c.y + 4, c.x + 5, c.y + 8}, MakeColor(90, 50, 20));
    FillRect(page, {c.x - 11, c.y - 18, c.x + 11, c.y - 15}, MakeColor(60, 170, 80));
  } else {
    for (const Point d : {Point{-8, -7}, Point{8, -7}, Point{0, 7}}) {
      FillCircle(page, {c.x + d.x, c.y + d.y}, 7, MakeColor(200, 150, 20));
      FillCircle(page, {c.x + d.x, c.y + d.y}, 5, MakeColor(255, 210, 60));
    }
  }
}

void DrawBoard(const Game& game, PixelImage& page) {
  const Crossword& p = *game.puzzle();
  FillRect(page, BoardRect(), kBoardWood);
  const Rect grid = GridRect(p);
  // A frame 3 pixels wide surrounds the grid. The grid is filled with line colour, so any gap the
  // cell rects leave shows as a grid line.
  FillRect(page, GrowRect(grid, 3), MakeColor(120, 80, 45));
  FillRect(page, grid, kGridLine);
  const int selected = game.selected_word();
  // Null when no word is selected, which stops the search loop below.
  const Word* word = selected >= 0 ? &p.words()[static_cast<size_t>(selected)] : nullptr;
  for (int r = 0; r < p.size(); ++r) {
    for (int c = 0; c < p.size(); ++c) {
      const Rect cell = CellRect(p, r, c);
      if (p.IsBlock(r, c)) {
        FillRect(page, cell, kBlockColor);
        continue;
      }
      int in_word = -1;
      // in_word becomes the cell's position within the selected word, or stays -1.
      for (int i = 0; word && i < word->length; ++i) {
        if (word->RowAt(i) == r && word->ColAt(i) == c) in_word = i;
      }
      const char letter = game.Letter(r, c);
      Color fill = kWhite;
      // Colours go by precedence: cursor cell, rest of the selected word, locked, filled, then
      // white. The word check is needed because without a selection in_word is -1, and a cursor of
      // -1 would otherwise match every cell.
      if (in_word == game.cursor() && word) {
        fill = kCursorCellColor;
      } else if (in_word >= 0) {
        fill = kWordCell;
      } else if (game.Locked(r, c)) {
        fill = kLockedCell;
      } else if (letter != 0) {
        fill = kFilledCell;
      }
      FillRect(page, cell, fill);
      // NumberAt gives 0 for unnumbered cells, which skips the number.
      if (const int number = p.NumberAt(r, c)) {
        ui::DrawText(page, cell.left + 2, cell.top + 1, std::to_string(number), kNumberInk, 1);
      }
      if (letter != 0) {
        // Red ink needs a wrong word reported, the cell to belong to the selected word, and the
        // cell to be unlocked.
        const bool wrong = game.wrong_word() >= 0 && in_word >= 0 && !game.Locked(r, c);
        DrawTextCentred(page, {cell.left, cell.top + 6, cell.right, cell.bottom + 2}, std::string(1, letter),
                        wrong ? kWrongInk : kInk, 3);
      }
    }
  }
  for (size_t i = 0; i < p.bonuses().size(); ++i) {
    // Bonuses are drawn after all cells, so they cover letters and numbers, and only until they
    // are collected.
    if (!game.BonusCollected(static_cast<int>(i))) {
      DrawBonus(page, CellRect(p, p.bonuses()[i].row, p.bonuses()[i].col), p.bonuses()[i].kind);
    }
  }
}

void DrawMarker(PixelImage& page, int marker, int half, bool hover) {
  const Rect r = MarkerRect(marker, half);
  const Color wood = Lift(MakeColor(140, 85, 40), hover);
  const Color dark = Lift(MakeColor(90, 52, 22), hover);
  const Color rim = Lift(MakeColor(250, 210, 60), hover);
  FillRect(page, r, wood);
  FillRect(page, {r.left, r.top, r.left, r.bottom}, dark);
  FillRect(page, {r.right, r.top, r.right, r.bottom}, dark);
  const int32_t mid = (r.left + r.right) / 2;
  // Marker 51 has its rim at the top and a triangle that widens downward from top + 9, pointing
  // up. The other marker mirrors this at the bottom, pointing down.
  if (marker == 51) {
    FillRect(page, {r.left, r.top, r.right, r.top + 3}, rim);
    for (int32_t i = 0; i < 3; ++i) FillRect(page, {mid - i, r.top + 9 + i, mid + 1 + i, r.top + 9 + i}, rim);
  } else {
    FillRect(page, {r.left, r.bottom - 3, r.right, r.bottom}, rim);
    for (int32_t i = 0; i < 3; ++i) {
      FillRect(page, {mid - i, r.bottom - 9 - i, mid + 1 + i, r.bottom - 9 - i}, rim);
    }
  }
}

void DrawCluePanel(const Game& game, PixelImage& page) {
  const Rect panel = CluePanelDrawRect();
  FillRoundRect(page, panel, 8, kCluePanelColor);
  const Point o = kPuzzleOrigin;
  // The headings are placed from kPuzzleOrigin, so they move with the puzzle area.
  ui::DrawText(page, o.x - 749, o.y + 218, "ACROSS", kTitleColor, 1);
  ui::DrawText(page, o.x - 749, o.y + 410, "DOWN", kTitleColor, 1);
  const Crossword& p = *game.puzzle();
  for (int line = 0; line < 6; ++line) {
    const int word = game.WordOnLine(line);
    if (word < 0) continue;
    const Rect r = ClueLineRect(line, game.LineShift(line / 3));
    // The highlight is drawn under the text and grows 3 pixels on each side, so the text area
    // itself keeps its pixels.
    if (word == game.selected_word()) FillRect(page, GrowRect(r, 3), kSelectedLineColor);
    const Word& w = p.words()[static_cast<size_t>(word)];
    // LineSignatureOf in data.cpp reads exactly this text colour within ClueLineRect, so any
    // change to position, colour or font here changes the stored signatures.
    ui::DrawText(page, r.left + 1, r.top, w.Line(), kClueTextColor, 1);
    // Bold: each stroke drawn again one pixel to the right.
    if (game.theme().clue_font == ClueFont::kBold)
      ui::DrawText(page, r.left + 2, r.top, w.Line(), kClueTextColor, 1);
  }
  // Markers are drawn after the clue lines, so they sit on top where they overlap.
  for (int half = 0; half < 2; ++half) {
    for (int marker : {51, 52}) {
      if (game.MarkerShown(marker, half)) {
        DrawMarker(page, marker, half, Hovered(game, MarkerRect(marker, half)));
      }
    }
  }
}

void DrawPuzzle(const Game& game, PixelImage& page) {
  const Crossword& p = *game.puzzle();
  DrawTopBar(page, "Practice room");
  const Theme& theme = game.theme();
  DrawBody(page, theme.body_top.value_or(MakeColor(40, 110, 140)),
           theme.body_bottom.value_or(MakeColor(18, 66, 96)));
  DrawFrameButton(page, theme);
  // While leaving, the DONE button gives way to a message, and the REVEAL button is hidden as
  // well.
  if (game.leaving()) {
    DrawTextCentred(page, DoneButtonRect(), "Well done!", kTitleColor, 2);
  } else {
    DrawWoodButton(page, DoneButtonRect(), "DONE", Hovered(game, DoneButtonRect()), theme);
  }
  // Reveal acts on the selected word, so it shows only while one is selected.
  if (game.selected_word() >= 0 && !game.leaving()) {
    DrawWoodButton(page, RevealButtonRect(), "REVEAL", Hovered(game, RevealButtonRect()), theme);
  }
  ui::DrawText(page, 24, 76, p.name(), kTitleColor, 3);
  int solved = 0;
  // Counts the words WordSolved reports, for the "words N of M" line.
  for (size_t i = 0; i < p.words().size(); ++i) solved += game.WordSolved(static_cast<int>(i)) ? 1 : 0;
  const std::string progress = std::to_string(p.size()) + " x " + std::to_string(p.size()) + "   words " +
                               std::to_string(solved) + " of " + std::to_string(p.words().size());
  ui::DrawText(page, 26, 108, progress, MakeColor(200, 225, 235), 1);
  ui::DrawText(page, 26, 130, "Click a square, then type.", MakeColor(200, 225, 235), 1);
  ui::DrawText(page, 26, 142, "Stuck? Reveal fills the word.", MakeColor(200, 225, 235), 1);
  DrawCluePanel(game, page);
  DrawBoard(game, page);
}

// ---- Selection screen -----------------------------------------------------------------------

void DrawTick(PixelImage& page, const Rect& badge, const Theme& theme) {
  if (DrawThemePicture(page, theme.tick_badge, badge)) return;
  // The drawn tick is two strokes 3 pixels thick, from a down to b and then up to c, on a white
  // rounded badge.
  FillRoundRect(page, badge, 3, kBadgeWhite);
  const Point a{badge.left + 3, badge.top + 8};
  const Point b{badge.left + 7, badge.top + 12};
  const Point c{badge.left + 14, badge.top + 3};
  DrawLine(page, a, b, 3, kTickGreen);
  DrawLine(page, b, c, 3, kTickGreen);
}

void DrawSelection(const Game& game, PixelImage& page) {
  DrawTopBar(page, "Practice room");
  DrawBody(page, MakeColor(46, 96, 120), MakeColor(24, 58, 80));
  ui::DrawText(page, 120, 76, "Choose a puzzle", kCream, 2);
  const Rect panel = SelectionPanelRect();
  FillRect(page, panel, kPanelFrame);
  // The panel has three layers: outer frame colour, a bevel ring 2 pixels wide 3 pixels in, and
  // the inside 9 pixels in.
  FrameRect(page, GrowRect(panel, -3), 2, kPanelBevel);
  FillRect(page, GrowRect(panel, -9), game.theme().panel_inside.value_or(kPanelInside));
  // Rivets on the corners of the frame.
  for (const Point c : {Point{panel.left + 4, panel.top + 4}, Point{panel.right - 4, panel.top + 4},
                        Point{panel.left + 4, panel.bottom - 4}, Point{panel.right - 4, panel.bottom - 4}}) {
    FillRect(page, {c.x - 1, c.y - 1, c.x + 1, c.y + 1}, MakeColor(230, 200, 140));
  }
  const auto& puzzles = Puzzles();
  // No more than kMaxTiles tiles are drawn, however many puzzles the game has.
  for (int i = 0; i < game.puzzle_count() && i < kMaxTiles; ++i) {
    const Rect tile = TileRect(i);
    const bool solved = game.solved(i);
    FillRect(page, tile, kTileBorder);
    FillRect(page, GrowRect(tile, -2), solved ? kSolvedTile : kPaleTileColor);
    const Crossword& p = puzzles[static_cast<size_t>(i)];
    DrawTextCentred(page, {tile.left, tile.top + 30, tile.right, tile.top + 50}, p.name(), kTileInk, 2);
    DrawTextCentred(page, {tile.left, tile.top + 60, tile.right, tile.top + 72},
                    std::to_string(p.size()) + " x " + std::to_string(p.size()), kTileInk, 1);
    DrawTextCentred(page, {tile.left, tile.top + 78, tile.right, tile.top + 90},
                    solved ? "solved" : std::to_string(p.words().size()) + " words", kTileInk, 1);
    if (solved) DrawTick(page, BadgeRect(i), game.theme());
  }
}

// ---- End screen -----------------------------------------------------------------------------

void DrawEndBadge(PixelImage& page, Point c, const Theme& theme) {
  const Rect r = RectAroundPoint(9, c);
  if (DrawThemePicture(page, theme.end_badge, r)) return;
  // The dark green fill stays only as the one-pixel border, since the loops repaint every inner
  // pixel.
  FillRect(page, r, MakeColor(30, 70, 30));
  for (int32_t y = r.top + 1; y < r.bottom; ++y) {
    for (int32_t x = r.left + 1; x < r.right; ++x) {
      // Above the diagonal yellow, below it white, on it a dark green stroke.
      const int32_t d = (x - r.left) + (y - r.top) - 18;
      page.Set(x, y, d < -2 ? MakeColor(250, 222, 60) : (d > 2 ? kWhite : MakeColor(0, 90, 40)));
    }
  }
}

// Buttons at positions 5, 7, 9, 10 and 11 have their own labels. Every other position reads "Play
// again".
const char* EndLabel(int position) {
  switch (position) {
    case 5:
      return "Claim bonus";
    case 7:
      return "Rate puzzle";
    case 9:
      return "Daily prize";
    case 10:
      return "Puzzle list";
    case 11:
      return "Next puzzle";
    default:
      return "Play again";
  }
}

void DrawEnd(const Game& game, PixelImage& page) {
  DrawTopBar(page, "");
  DrawBody(page, MakeColor(60, 40, 100), MakeColor(30, 20, 60));
  // The badge, heading and buttons are placed from an origin that depends on the end variant.
  const Point o = EndOrigin(game.end_variant());
  DrawEndBadge(page, o, game.theme());
  ui::DrawText(page, o.x + 16, o.y - 7, "PUZZLE COMPLETE", kCream, 2);
  const Crossword* p = game.puzzle();
  const std::string name = p ? p->name() : std::string("Puzzle");
  // This needs a puzzle and a valid index, so an end screen without a puzzle says some letters
  // were wrong.
  const bool all_right = p && game.puzzle_index() >= 0 && game.solved(game.puzzle_index());
  DrawTextCentred(page, {200, 110, 650, 140}, name, kCream, 3);
  DrawTextCentred(page, {200, 150, 650, 170}, all_right ? "Every letter right!" : "Some letters were wrong.",
                  MakeColor(210, 200, 240), 2);
  const GameStats& s = game.stats();
  DrawTextCentred(page, {200, 190, 650, 200},
                  "Solved " + std::to_string(s.puzzles_solved) + "   words " + std::to_string(s.words_right) +
                      "   bonus objects " + std::to_string(s.BonusObjects()),
                  MakeColor(210, 200, 240), 1);
  // While leaving, the end buttons are replaced by a loading line, so none can be hovered or
  // drawn.
  if (game.leaving()) {
    DrawTextCentred(page, {0, 380, kPageWidth - 1, 400}, "Loading...", kCream, 2);
    return;
  }
  for (int position : game.end_buttons()) {
    const Rect r = EndButtonRect(game.end_variant(), position);
    // Positions 5 and 11 get orange buttons; the rest get yellow ones.
    DrawGlossyButton(page, r, EndLabel(position), position == 5 || position == 11, Hovered(game, r));
  }
}

// ---- Loading screen and overlays ------------------------------------------------------------

void DrawLoading(PixelImage& page) {
  DrawTopBar(page, "Practice room");
  DrawBody(page, MakeColor(46, 96, 120), MakeColor(24, 58, 80));
  DrawTextCentred(page, {0, 260, kPageWidth - 1, 290}, "Loading puzzle...", kCream, 2);
  // The progress bar is fixed and does not follow time.
  FillRect(page, {324, 310, 524, 321}, MakeColor(20, 40, 60));
  FillRect(page, {326, 312, 440, 319}, MakeColor(120, 200, 230));
}

// Shared by DrawOverlay and OverlayTextRect, so the measured width matches the drawn words.
const char* OverlayWords(OverlayKind kind) {
  switch (kind) {
    case OverlayKind::kContinue:
      return "CONTINUE";
    case OverlayKind::kContinueGame:
      return "CONTINUE GAME";
    default:
      return "BACK TO GAME";
  }
}

void DrawOverlay(const Game& game, PixelImage& page) {
  // Scales every channel of everything drawn so far, home icon included, to 3/10.
  ScaleChannels(page, 3, 10);  // the page behind the dialog darkened
  const OverlayKind kind = game.overlay();
  const Rect dialog = OverlayDialogRect(kind);
  FillRoundRect(page, dialog, 10, MakeColor(245, 246, 250));
  FillRoundRect(page, {dialog.left, dialog.top, dialog.right, dialog.top + 32}, 10, MakeColor(30, 60, 140));
  // The title band is a rounded rect with its lower corners squared off by this fill, so only its
  // top is round.
  FillRect(page, {dialog.left, dialog.top + 20, dialog.right, dialog.top + 32}, MakeColor(30, 60, 140));
  const char* title = kind == OverlayKind::kContinue       ? "Time for a short break"
                      : kind == OverlayKind::kContinueGame ? "Your game is paused"
                                                           : "Daily bonus unlocked";
  DrawTextCentred(page, {dialog.left, dialog.top + 6, dialog.right, dialog.top + 26}, title, kWhite, 2);
  const Color ink = MakeColor(60, 60, 80);
  if (kind == OverlayKind::kContinue) {
    DrawTextCentred(page, {dialog.left, dialog.top + 60, dialog.right, dialog.top + 80},
                    "A word from our sponsors.", ink, 2);
    DrawTextCentred(page, {dialog.left, dialog.top + 90, dialog.right, dialog.top + 110},
                    "Your puzzle is waiting.", ink, 2);
  } else {
    DrawTextCentred(page, {dialog.left, dialog.top + 44, dialog.right, dialog.top + 60},
                    kind == OverlayKind::kContinueGame ? "Take your time." : "You earned 50 coins!", ink, 2);
  }
  const Rect button = OverlayButtonRect(kind);
  // While leaving, the button is replaced by a message and no hover is drawn.
  if (game.leaving()) {
    DrawTextCentred(page, button, "Back to your puzzle...", ink, 2);
    return;
  }
  const bool hover = Hovered(game, button);
  FillRoundRect(page, button, 8, Lift(kOverlayBlue, hover));
  FillRect(page, {button.left + 8, button.top + 3, button.right - 8, button.top + 5},
           Lift(MakeColor(90, 140, 235), hover));
  if (kind == OverlayKind::kContinueGame) {
    // A play arrow left of the words.
    const int32_t cy = (button.top + button.bottom) / 2;
    // The arrow's tip lies at left + 44, left of the text, which starts at left + 62.
    const Point arrow[] = {{button.left + 26, cy - 10}, {button.left + 44, cy}, {button.left + 26, cy + 10}};
    FillPolygon(page, arrow, 3, kWhite);
  }
  const Rect text = OverlayTextRect(kind);
  ui::DrawText(page, text.left, text.top, OverlayWords(kind), kWhite, 2);
}

}  // namespace

Rect OverlayTextRect(OverlayKind kind) {
  const Rect button = OverlayButtonRect(kind);
  const int32_t width = ui::TextWidth(OverlayWords(kind), 2);
  const int32_t height = ui::kFontAscent * 2;
  // The text is centred vertically in the button. For a button from row 100 to 139 and a text 14
  // rows high, top is (240 - 14) / 2 = 113, leaving 13 rows above and 13 below.
  const int32_t top = (button.top + button.bottom + 1 - height) / 2;
  // CONTINUE GAME leaves room for its arrow; the others are centred.
  const int32_t left =
      kind == OverlayKind::kContinueGame ? button.left + 62 : (button.left + button.right + 1 - width) / 2;
  return {left, top, left + width - 1, top + height - 1};
}

// Allocates a new page on each call. Callers that draw repeatedly use the overload below with a
// kept image.
PixelImage RenderGame(const Game& game, int32_t page_width) {
  PixelImage page;
  RenderGame(game, page_width, page);
  return page;
}

void RenderGame(const Game& game, int32_t page_width, PixelImage& page) {
  // Pages narrower than kPageWidth are still drawn at kPageWidth; wider ones extend to the right.
  // The height is always kPageHeight.
  const int32_t width = std::max(page_width, kPageWidth);
  const Color background = game.theme().site_background.value_or(kSiteBackground);
  // A page already of the right size is refilled instead of reallocated, which lets a caller's
  // kept buffer reuse its memory.
  if (page.width() == width && page.height() == kPageHeight) {
    FillRect(page, {0, 0, width - 1, kPageHeight - 1}, background);
  } else {
    page = PixelImage(width, kPageHeight, background);
  }
  switch (game.screen()) {
    case ScreenId::kSelection:
      DrawSelection(game, page);
      break;
    case ScreenId::kLoading:
      DrawLoading(page);
      break;
    case ScreenId::kPuzzle:
      DrawPuzzle(game, page);
      break;
    case ScreenId::kEnd:
      DrawEnd(game, page);
      break;
  }
  // The home icon goes on every screen, after the screen and before the overlay, so the overlay
  // darkens it too.
  DrawHomeIcon(page, game.theme());
  if (game.overlay() != OverlayKind::kNone) DrawOverlay(game, page);
}

void DrawPage(const Game& game, PixelImage& page) {
  // A temporary game page on each call, unlike DrawPageAt callers that keep one.
  PixelImage game_page;
  DrawPageAt(game, page, {0, 0, page.width() - 1, page.height() - 1}, game_page);
}

void DrawPageAt(const Game& game, PixelImage& target, const Rect& area, PixelImage& game_page) {
  // The area is inclusive on both ends, hence the + 1.
  const int32_t width = area.right - area.left + 1;
  const int32_t height = area.bottom - area.top + 1;
  if (width <= 0 || height <= 0) return;
  // The game is at least as wide as the page, so it covers the page down to its own last row
  // and the site's background shows only below it.
  RenderGame(game, width, game_page);
  const int32_t shown = std::min(height, game_page.height());
  // The game page is at least width wide, so only its left width columns are copied. An area
  // narrower than kPageWidth cuts off the right of the game.
  Blit(target, ImageView(game_page, {0, 0, width - 1, shown - 1}), {area.left, area.top});
  if (shown < height)
    FillRect(target, {area.left, area.top + shown, area.right, area.bottom},
             game.theme().site_background.value_or(kSiteBackground));
}

}  // namespace nimbo::practice
