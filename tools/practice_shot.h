// Screenshots of the practice game as the program's snapshot sees them, drawn in memory.
#pragma once

#include <memory>
#include <string>

#include "gfx/image.h"
#include "practice/theme.h"

namespace nimbo::tool {

// The browser window showing the named screen, chrome and all; nullopt for an unknown name.
std::optional<PixelImage> PracticeShot(const std::string& scene, int scale_percent,
                                       std::shared_ptr<const practice::Theme> theme = nullptr);

// The theme file of a --theme option; a theme that does not parse is a UsageError naming the line.
std::shared_ptr<const practice::Theme> ThemeArg(const std::string& path);

}  // namespace nimbo::tool
