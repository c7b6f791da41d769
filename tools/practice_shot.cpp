/*
 * Draws the practice game's browser window on a simulated desktop and captures it. It also turns
 * the --theme, --refs and positional shot arguments into themes, reference sources and named
 * screenshots. Each shot builds its own SimBackend and BrowserWindow and sets up one scene. It
 * then invalidates the browser frame so the desktop redraws it before the capture is taken.
 */
#include "practice_shot.h"

#include <filesystem>

#include "command.h"
#include "linux/embedded_resources.h"
#include "linux/folder_resources.h"
#include "practice/browser.h"
#include "practice/scenes.h"
#include "recut.h"
#include "sim/backend.h"

namespace nimbo::tool {

std::optional<PixelImage> PracticeShot(const std::string& scene, int scale_percent,
                                       std::shared_ptr<const practice::Theme> theme, ShotArea area) {
  sim::SimBackend backend;
  practice::BrowserSetup setup;
  setup.game = practice::SceneOptions();
  setup.game.theme = std::move(theme);
  setup.rect = {0, 0, practice::kFittedWidth, practice::kFittedHeight};
  setup.scale_percent = scale_percent;
  practice::BrowserWindow browser(backend.desktop, setup);
  if (!practice::SetUpScene(browser.game(), scene)) return std::nullopt;
  backend.desktop.Invalidate(browser.frame());
  const WinRect page = browser.PageArea();
  // The page area's right and bottom edges are exclusive while Capture takes an inclusive Rect,
  // hence the minus one. The whole window likewise spans 0 to kFittedWidth − 1.
  return backend.desktop.Capture(area == ShotArea::kPage
                                     ? Rect{page.left, page.top, page.right - 1, page.bottom - 1}
                                     : Rect{0, 0, practice::kFittedWidth - 1, practice::kFittedHeight - 1});
}

std::shared_ptr<const practice::Theme> ThemeArg(const std::string& path) {
  practice::ThemeError error;
  auto theme = practice::LoadTheme(path, &error);
  if (!theme) throw UsageError{"theme " + error.Text()};
  return std::make_shared<const practice::Theme>(std::move(*theme));
}

std::unique_ptr<platform::Resources> ReferencesArg(const ParsedArgs& args) {
  // A --refs value must name an existing folder, else a UsageError.
  if (const auto dir = args.Get("refs")) {
    if (!std::filesystem::is_directory(*dir)) throw UsageError{"no folder " + *dir};
    return std::make_unique<linux_backend::FolderResources>(*dir);
  }
  return std::make_unique<linux_backend::EmbeddedResources>();
}

std::vector<NamedShot> PracticeScreens(const std::shared_ptr<const practice::Theme>& theme) {
  std::vector<NamedShot> shots;
  for (const auto& scene : practice::SceneNames()) {
    sim::SimBackend backend;
    const platform::Platform platform = sim::CreatePlatform(backend);
    practice::BrowserSetup setup;
    setup.game = practice::SceneOptions();
    setup.game.theme = theme;
    setup.rect = {0, 0, practice::kFittedWidth, practice::kFittedHeight};
    practice::BrowserWindow browser(backend.desktop, setup);
    practice::SetUpScene(browser.game(), scene);
    backend.desktop.Invalidate(browser.frame());
    // Taken through the platform's window search as a scan does; a frame that comes back invalid
    // is dropped, so fewer shots than scenes may return.
    PixelImage frame = SnapshotGame(*platform.windows, *platform.screen);
    if (frame.valid()) shots.push_back({scene, std::move(frame)});
  }
  return shots;
}

std::vector<NamedShot> ShotsArg(const ParsedArgs& args) {
  std::vector<NamedShot> shots;
  for (const auto& path : args.positional()) shots.push_back({path, LoadImageArg(path)});
  // Screenshot files take precedence, and --theme only matters for the drawn practice screens.
  if (!shots.empty()) return shots;
  const auto theme = args.Get("theme");
  return PracticeScreens(theme ? ThemeArg(*theme) : nullptr);
}

}  // namespace nimbo::tool
