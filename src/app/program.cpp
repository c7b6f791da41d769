/*
 * Builds one run in member order and passes the backend's events to the play loop, each wrapped in
 * a StepScope of the account when one is given. With an account, the context sees the accounted
 * services in place of the backend's platform, and Complete checks that platform before the
 * context takes it. Close stops the update and either joins the updater or removes partial files,
 * reporting that the program must stay alive.
 */
#include "app/program.h"

#include <string>

#include "app/live_game.h"
#include "app/startup.h"
#include "input/random.h"
#include "ui/skin.h"

namespace nimbo::app {
namespace {

// `p`, once it is known to have every service: the members bind them all as they are made.
const platform::Platform& Complete(const platform::Platform& p) {
  if (const char* missing = platform::FirstMissingService(p)) {
    throw platform::MissingService(std::string("the program's platform has no ") + missing + " service");
  }
  return p;
}

}  // namespace

// The engine's threads and the display's resources come from the platform argument, not the
// accounted one. The random lambda reads ctx_ when it is called. live_ is built only when no
// scripted game is passed.
Program::Program(platform::Platform platform, ui::WindowShell& shell, GamePort* game, StepAccount* account)
    : account_(account),
      accounted_(account != nullptr ? std::make_unique<AccountedServices>(platform, *account) : nullptr),
      ctx_(Complete(accounted_ != nullptr ? accounted_->platform() : platform)),
      screen_(ctx_),
      engine_(ctx_.play, ctx_.scan, ctx_.questions, *platform.threads,
              [this](int32_t count) { return RandomIndex(ctx_.random, *ctx_.platform.clock, count); }),
      live_(game != nullptr ? nullptr : std::make_unique<LiveGame>(ctx_, screen_, engine_, account)),
      window_(shell),
      display_(*platform.resources, ctx_.play, ctx_.scan, ctx_.capture, ctx_.settings, window_.notices(),
               [&shell] { shell.Repaint(ui::control::kDisplay); }),
      loop_(ctx_, game != nullptr ? *game : *live_, window_, display_) {}

Program::~Program() = default;

std::thread Program::Start() {
  return InitMainWindow(ctx_, window_, loop_, update_stop_);
}

bool Program::Close(std::thread& updater, uint32_t limit_ms) {
  const platform::Platform& p = ctx_.platform;
  update_stop_.Cancel(*p.downloader);
  // With no thread of its own there is nothing to wait for once the download is cancelled.
  if (!updater.joinable()) return true;
  if (!update_stop_.WaitForEnd(*p.clock, limit_ms)) {
    // Nothing is put in place any more; what a cut-off transfer wrote goes now.
    RemovePartFiles(*p.files, MakeUpdatePlan(*p.files));
    return false;
  }
  updater.join();
  return true;
}

void Program::PaintWindow(ui::Canvas& canvas, const PixelImage* skin) const {
  StepScope step(account_, Step::kPaint);
  ui::PaintSkinnedDialog(canvas, window_, skin);
}

}  // namespace nimbo::app
