#include "practice_shot.h"

#include "command.h"
#include "practice/browser.h"
#include "practice/scenes.h"
#include "sim/backend.h"

namespace nimbo::tool {

std::optional<PixelImage> PracticeShot(const std::string& scene, int scale_percent,
                                       std::shared_ptr<const practice::Theme> theme) {
  sim::SimBackend backend;
  practice::BrowserSetup setup;
  setup.game = practice::SceneOptions();
  setup.game.theme = std::move(theme);
  setup.rect = {0, 0, practice::kFittedWidth, practice::kFittedHeight};
  setup.scale_percent = scale_percent;
  practice::BrowserWindow browser(backend.desktop, setup);
  if (!practice::SetUpScene(browser.game(), scene)) return std::nullopt;
  backend.desktop.Invalidate(browser.frame());
  return backend.desktop.Capture({0, 0, practice::kFittedWidth - 1, practice::kFittedHeight - 1});
}

std::shared_ptr<const practice::Theme> ThemeArg(const std::string& path) {
  practice::ThemeError error;
  auto theme = practice::LoadTheme(path, &error);
  if (!theme) throw UsageError{"theme " + error.Text()};
  return std::make_shared<const practice::Theme>(std::move(*theme));
}

}  // namespace nimbo::tool
