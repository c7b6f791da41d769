/*
 * Runs the main window's start-up in a fixed order: blank state and seed, settings, topmost state
 * and sound, status line, layout and density fit. It then starts the updater with hooks that call
 * back into the window, and arms the play loop's timers last, after the updater has started.
 */
#include "app/startup.h"

#include "platform/waits.h"
#include "questions/questions_file.h"
#include "settings/config.h"

namespace nimbo::app {

std::thread InitMainWindow(Context& ctx, ui::MainWindow& window, PlayLoop& loop, UpdateStop& stop) {
  ui::WindowShell& shell = window.shell();
  ctx.scan.BlankState = MakeBlankState();
  // The input code's jitter draws from this generator.
  ctx.random.generator.Seed(static_cast<uint32_t>(ctx.platform.clock->UnixSeconds()));
  LoadSettings(*ctx.platform.files, ctx.settings);

  const Settings& settings = ctx.settings;
  // The window is brought to the foreground only when it stays on top.
  if (settings.AlwaysOnTop) ctx.platform.windows->SetForegroundWindow(shell.MainWindow());
  shell.SetTopmost(settings.AlwaysOnTop);
  if (settings.PlaySoundOnStart && !settings.SoundFile.empty()) {
    ctx.platform.sound->PlayAsync(ResolveFilePath(GetProgramFolder(*ctx.platform.files), settings.SoundFile));
  }

  loop.ClockShown = false;
  loop.StepReady = true;
  window.SetStatusText(ui::status_line::kGames, GamesText(0), true);
  ctx.main_window = shell.MainWindow();

  window.LayOutButtons();
  window.FitToScreenDensity(*ctx.platform.resources);

  UpdateHooks hooks;
  hooks.set_buttons_enabled = [&window](bool enabled) { window.EnableButtons(enabled); };
  // Either notice stays for the run: the update and the load happen once.
  hooks.load_questions = [&ctx, &window] {
    // The loader's waits go through PumpWait, so the window keeps dispatching its messages while
    // the questions load.
    const bool loaded =
        LoadQuestions(*ctx.platform.files, ctx.questions, ctx.questionsLoaded,
                      [&ctx](uint32_t ms) { PumpWait(*ctx.platform.clock, *ctx.platform.pump, ms); });
    if (!loaded) window.SetNotice(ui::Notice::kNoQuestions, std::string(ui::kNoQuestionsText));
    return loaded;
  };
  hooks.server_unreachable = [&window](const std::string& server_base) {
    window.SetNotice(ui::Notice::kServerUnreachable, ui::ServerUnreachableText(server_base));
  };
  hooks.stop = &stop;
  const platform::Platform& p = ctx.platform;
  std::thread updater = StartUpdateCheck(*p.files, *p.downloader, *p.threads, std::move(hooks));

  loop.ArmTimers();
  return updater;
}

}  // namespace nimbo::app
