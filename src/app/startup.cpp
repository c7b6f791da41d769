#include "app/startup.h"

#include "engine/questions_file.h"
#include "input/injection.h"
#include "settings/config.h"
#include "update/updater.h"

namespace nimbo::app {
namespace {

constexpr int32_t kButtonWidth = 98;
constexpr int32_t kButtonHeight = 38;
constexpr WinRect kDisplayPlace{8, 11, 8 + 220, 11 + 180};

WinRect ButtonAt(int32_t x, int32_t y) {
  return {x, y, x + kButtonWidth, y + kButtonHeight};
}

}  // namespace

std::optional<Point> DensityWindowSize(int32_t density_sum, Point skin_size) {
  if (density_sum < 194) return std::nullopt;
  const double height_factor = density_sum >= 290 ? 1.39 : density_sum >= 242 ? 1.21 : 1.18;
  return Point{static_cast<int32_t>(skin_size.x * 1.03), static_cast<int32_t>(skin_size.y * height_factor)};
}

std::thread InitMainWindow(Context& ctx, Host& host, PlayLoop& loop) {
  ctx.scan.BlankState = MakeBlankState();
  // The input code's jitter draws from this generator.
  ctx.random.Seed(static_cast<uint32_t>(ctx.platform.clock->UnixSeconds()));
  LoadSettings(*ctx.platform.files, ctx.settings);

  const Settings& settings = ctx.settings;
  if (settings.AlwaysOnTop) ctx.platform.windows->SetForegroundWindow(host.MainWindow());
  host.SetTopmost(settings.AlwaysOnTop);
  if (settings.PlaySoundOnStart && !settings.SoundFile.empty()) {
    ctx.platform.sound->PlayAsync(ResolveFilePath(GetProgramFolder(*ctx.platform.files), settings.SoundFile));
  }

  loop.ClockShown = false;
  loop.StepReady = true;
  host.SetStatusText(kGamesStatusLine, GamesText(0), true);
  ctx.main_window = host.MainWindow();

  host.MoveControl(control::kShowHint, ButtonAt(7, 226));
  host.MoveControl(control::kPlayHint, ButtonAt(7, 264));
  host.MoveControl(control::kAutoPlay, ButtonAt(117, 226));
  host.MoveControl(control::kCollapse, ButtonAt(117, 264));

  if (host.ScreenDensitySum() >= 194) {
    if (auto skin = ctx.platform.resources->Bitmap(kSkinBitmap)) {
      const auto size = DensityWindowSize(host.ScreenDensitySum(), {skin->width(), skin->height()});
      const WinRect r = host.WindowRect();
      host.MoveControl(control::kDisplay, kDisplayPlace);
      host.MoveWindow({r.left, r.top, r.left + size->x, r.top + size->y});
    }
  }

  UpdateHooks hooks;
  hooks.set_buttons_enabled = [&host](bool enabled) {
    for (int id : {control::kAutoPlay, control::kShowHint, control::kPlayHint, control::kCollapse}) {
      host.EnableControl(id, enabled);
    }
  };
  hooks.load_questions = [&ctx] {
    return LoadQuestions(*ctx.platform.files, ctx.questions, ctx.questionsLoaded,
                         [&ctx](uint32_t ms) { PumpWait(ctx, ms); });
  };
  const platform::Platform& p = ctx.platform;
  std::thread updater = StartUpdateCheck(*p.files, *p.downloader, *p.threads, std::move(hooks));

  loop.ArmTimers();
  return updater;
}

}  // namespace nimbo::app
