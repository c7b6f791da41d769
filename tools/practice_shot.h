// Screenshots of the practice game as the program's snapshot sees them, drawn in memory.
#pragma once

#include <memory>
#include <string>

#include "args.h"
#include "gfx/image.h"
#include "lint.h"
#include "platform/platform.h"
#include "practice/theme.h"

namespace nimbo::tool {

// Which part of the drawn browser a shot keeps: the window as the program's snapshot sees it,
// chrome and all, or the page area alone (what the web page's canvas shows in a real browser).
enum class ShotArea { kWindow, kPage };

// The browser window (or its page area) showing the named screen; nullopt for an unknown name.
std::optional<PixelImage> PracticeShot(const std::string& scene, int scale_percent,
                                       std::shared_ptr<const practice::Theme> theme = nullptr,
                                       ShotArea area = ShotArea::kWindow);

// The theme file of a --theme option; a theme that does not parse is a UsageError naming the line.
std::shared_ptr<const practice::Theme> ThemeArg(const std::string& path);

// --refs DIR: the reference pictures ID.bmp of that folder; without it the built-in ones.
std::unique_ptr<platform::Resources> ReferencesArg(const ParsedArgs& args);

// Every screen of the practice game (drawn with --theme when given), each snapshot taken from the
// simulated desktop through the platform, as a scan takes it.
std::vector<NamedShot> PracticeScreens(const std::shared_ptr<const practice::Theme>& theme);
// The screenshot files given, or else the practice game's screens.
std::vector<NamedShot> ShotsArg(const ParsedArgs& args);

}  // namespace nimbo::tool
