/*
 * Places the screen's fixed areas relative to the game origin. MakeActionRects fills an
 * ActionRectTable from a list of offsets per index, and the *RectAt helpers give the board, clue
 * and picture regions. Each area is RectAt applied to constant offsets, so all of them follow the
 * origin.
 */
#include "screen/model.h"

#include "gfx/geometry.h"

namespace nimbo {

namespace {

struct ActionRectEntry {
  int index;
  Rect offsets;
};

// Click and search areas, measured from the game origin.
constexpr ActionRectEntry kActionRectEntries[] = {
    {1, {-553, 290, -235, 511}},  {5, {209, 264, 381, 326}},  {6, {-708, 145, -609, 182}},
    {7, {335, 272, 505, 333}},    {8, {211, 410, 380, 473}},  {9, {402, 270, 588, 336}},
    {10, {-328, 304, -161, 363}}, {11, {410, 437, 580, 498}}, {12, {-232, -15, -126, 21}},
    {15, {-609, -60, -183, 183}}, {46, {59, 170, 185, 224}},
};

}  // namespace

ActionRectTable MakeActionRects(Point origin) {
  ActionRectTable table;
  // Entries not in the list keep the placeholder {0, 10, 0, 10}, which does not move with the
  // origin.
  table.fill(Rect{0, 10, 0, 10});
  for (const auto& e : kActionRectEntries) table[e.index] = RectAt(origin, e.offsets);
  return table;
}

Rect BoardRectAt(Point o) {
  return RectAt(o, {-480, 70, 12, 561});
}
Rect ClueBlockRectAt(Point o) {
  return RectAt(o, {-722, 247, -573, 263});
}
Rect CluePanelRectAt(Point o) {
  return RectAt(o, {-764, 182, -498, 421});
}
Rect PictureRegionRectAt(Point o) {
  return RectAt(o, {-760, 234, -538, 362});
}

}  // namespace nimbo
