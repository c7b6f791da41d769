// The reference pictures the program searches for, by resource id, with their sizes.
#pragma once

#include <array>
#include <optional>

#include "gfx/image.h"

namespace nimbo {

struct ReferenceSize {
  int id;
  int32_t width;
  int32_t height;
};

inline constexpr std::array<ReferenceSize, 33> kReferenceSizes = {{
    {324, 8, 29},   {325, 8, 29},   {298, 10, 24},  {299, 10, 24},  {309, 11, 50},  {310, 11, 50},
    {300, 12, 29},  {301, 12, 29},  {312, 16, 16},  {313, 18, 16},  {306, 18, 31},  {307, 18, 31},
    {157, 19, 19},  {311, 19, 19},  {314, 19, 19},  {303, 19, 34},  {988, 23, 23},  {991, 78, 9},
    {989, 82, 9},   {992, 83, 8},   {990, 83, 9},   {986, 85, 8},   {987, 85, 8},   {317, 141, 15},
    {318, 141, 15}, {315, 149, 15}, {316, 149, 15}, {320, 150, 11}, {321, 150, 11}, {322, 150, 14},
    {323, 150, 14}, {328, 151, 9},  {329, 151, 9},
}};

// Width and height of reference `id` as (x, y); nullopt for an id the program never searches.
constexpr std::optional<Point> ReferenceSizeOf(int id) {
  for (const auto& r : kReferenceSizes) {
    if (r.id == id) return Point{r.width, r.height};
  }
  return std::nullopt;
}

}  // namespace nimbo
