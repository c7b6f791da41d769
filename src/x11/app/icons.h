// The program's icons, carried inside it as .ico files (resources/ui), as pictures the drawn
// windows show: alpha-blended over the colour they are drawn on, fully transparent pixels pure
// white (the canvas's transparent colour).
#pragma once

#include <optional>
#include <string_view>

#include "gfx/image.h"

namespace nimbo::x11app {

constexpr int kProgramIcon = 128;
constexpr int kTestSoundIcon = 133;
constexpr int kBrowseIcon = 134;

// The image of `size` x `size` pixels of a 32-bit .ico file, over `background`; nullopt when the
// file has none or is damaged.
std::optional<PixelImage> DecodeIcon(std::string_view ico, int32_t size, Color background);

// The embedded icon `id` at `size` pixels.
std::optional<PixelImage> ProgramIcon(int id, int32_t size, Color background);

}  // namespace nimbo::x11app
