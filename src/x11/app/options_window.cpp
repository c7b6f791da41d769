/*
 * Runs the Options dialog: it builds the control list from a fixed template, draws it through a
 * DrawnDialog, and routes every control command through OptionsModel. Read and Show move values
 * between the controls and an OptionsForm, so each click follows the path Read, then the model,
 * then Show. OK asks the model to confirm and save; if that fails, a message box opens and blocks
 * all further commands until it is answered. The browse button runs an external file chooser as a
 * child process, and the owner must call Poll to collect its answer.
 */
#include "x11/app/options_window.h"

#include "settings/config.h"

namespace nimbo::x11app {
namespace {

namespace control = options_control;

// Left, top, width and height in dialog units, as the template gives them.
WinRect Place(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Turns a template box into edges: Place(7, 7, 83, 43) gives left 7, top 7, right 90, bottom 50.
  return {left, top, left + width, top + height};
}

// Controls with no id are group boxes and labels that no code reads back; the speed group has an
// id only because Show rewrites its caption.
std::vector<DialogControl> Template(std::optional<PixelImage> test_icon,
                                    std::optional<PixelImage> browse_icon) {
  using K = ControlKind;
  std::vector<DialogControl> c = {
      {.kind = K::kGroup, .text = "General", .dlu = Place(7, 7, 83, 43)},
      {.id = control::kAlwaysOnTop, .kind = K::kCheck, .text = "Always on top", .dlu = Place(13, 16, 66, 10)},
      {.id = control::kAlwaysHint, .kind = K::kCheck, .text = "Always hint", .dlu = Place(13, 27, 66, 10)},
      {.id = control::kMinimizeToTray,
       .kind = K::kCheck,
       .text = "Minimize to tray",
       .dlu = Place(13, 38, 71, 8)},
      {.kind = K::kGroup, .text = "Auto play", .dlu = Place(93, 7, 112, 43)},
      {.id = control::kAlwaysPlayAgain,
       .kind = K::kCheck,
       .text = "Always play again",
       .dlu = Place(99, 18, 79, 10)},
      {.kind = K::kLabel, .text = "Play Time", .dlu = Place(100, 33, 33, 10)},
      {.kind = K::kGroup, .text = "Sound", .dlu = Place(7, 52, 198, 39)},
      {.id = control::kPlaySound,
       .kind = K::kCheck,
       .text = "Play sound on startup",
       .dlu = Place(18, 61, 88, 10)},
      {.id = control::kSoundFile, .kind = K::kEdit, .dlu = Place(17, 74, 138, 12), .name = "Sound file"},
      {.id = control::kTestSound,
       .kind = K::kIconButton,
       .dlu = Place(162, 74, 15, 13),
       .name = "Test sound"},
      {.id = control::kBrowse, .kind = K::kIconButton, .dlu = Place(182, 74, 15, 13), .name = "Browse"},
      {.id = control::kSpeedGroup, .kind = K::kGroup, .text = "Play Speed", .dlu = Place(7, 95, 198, 28)},
      {.id = control::kSpeed,
       .kind = K::kSlider,
       .dlu = Place(37, 104, 140, 14),
       .name = "Play speed",
       .low = kPlaySpeedMin,
       .high = kPlaySpeedMax},
      {.kind = K::kLabel, .text = "fast", .dlu = Place(21, 108, 14, 8)},
      {.kind = K::kLabel, .text = "slow", .dlu = Place(177, 108, 14, 8)},
      {.id = kIdOk, .kind = K::kDefaultButton, .text = "OK", .dlu = Place(23, 130, 50, 14)},
      {.id = control::kDefault, .kind = K::kButton, .text = "Default", .dlu = Place(83, 130, 50, 14)},
      {.id = kIdCancel, .kind = K::kButton, .text = "Cancel", .dlu = Place(143, 130, 50, 14)},
      // Last, so that its open list is drawn over the controls below it.
      {.id = control::kPlayTime,
       .kind = K::kDropList,
       .dlu = Place(139, 31, 57, 60),
       .name = "Play time",
       .items = {"1 hour", "2 hour", "4 hour", "8 hour", "16 hour", "24 hour", "Never Stop"}},
  };
  // Icons are attached after the list is built; a nullopt icon leaves that button's picture as the
  // control's default.
  for (DialogControl& k : c) {
    if (k.id == control::kTestSound && test_icon) k.picture = *test_icon;
    if (k.id == control::kBrowse && browse_icon) k.picture = *browse_icon;
  }
  return c;
}

// The file chooser the browse button runs, when one is installed.
constexpr const char* kFileChooser = "zenity";

}  // namespace

OptionsWindow::OptionsWindow(Display* d, Window owner, bool above, Context& context,
                             std::optional<PixelImage> test_icon, std::optional<PixelImage> browse_icon)
    : d_(d),
      ctx_(context),
      model_(context.settings),
      dialog_(d, {"crossword-nimbo-options", "Program options", {212, 151}, owner, above},
              Template(std::move(test_icon), std::move(browse_icon))) {
  // The lambda keeps this, which holds because dialog_ is a member and is destroyed together with
  // the window.
  dialog_.on_command = [this](int id) { OnCommand(id); };
  // The first Show fills the controls from the model's form and applies its enabling rules.
  Show(model_.form());
}

OptionsWindow::~OptionsWindow() = default;

bool OptionsWindow::Handle(const XEvent& e) {
  // While the box exists, it sees each event first; events it does not take fall through to the
  // dialog, and OnCommand ignores the dialog's commands until the box is gone.
  if (message_ != nullptr && message_->Handle(e)) {
    // Dropped here, not inside its own handler.
    if (message_read_) message_.reset();
    return true;
  }
  return dialog_.Handle(e);
}

void OptionsWindow::PaintPending() {
  // Each window paints its own pending areas; the box does so only while it exists.
  dialog_.PaintPending();
  if (message_ != nullptr) message_->PaintPending();
}

OptionsForm OptionsWindow::Read() const {
  // Read and Show handle the same eight fields, so a field added to OptionsForm needs a line in
  // both.
  OptionsForm form;
  form.AlwaysOnTop = dialog_.control(control::kAlwaysOnTop).checked;
  form.AlwaysHint = dialog_.control(control::kAlwaysHint).checked;
  form.MinimizeToTray = dialog_.control(control::kMinimizeToTray).checked;
  form.AlwaysPlayAgain = dialog_.control(control::kAlwaysPlayAgain).checked;
  form.PlaySound = dialog_.control(control::kPlaySound).checked;
  form.PlayTime = dialog_.control(control::kPlayTime).value;
  form.Speed = dialog_.control(control::kSpeed).value;
  form.SoundFile = dialog_.control(control::kSoundFile).text;
  return form;
}

void OptionsWindow::Show(const OptionsForm& form) {
  dialog_.control(control::kAlwaysOnTop).checked = form.AlwaysOnTop;
  dialog_.control(control::kAlwaysHint).checked = form.AlwaysHint;
  dialog_.control(control::kMinimizeToTray).checked = form.MinimizeToTray;
  dialog_.control(control::kAlwaysPlayAgain).checked = form.AlwaysPlayAgain;
  dialog_.control(control::kPlaySound).checked = form.PlaySound;
  dialog_.control(control::kPlayTime).value = form.PlayTime;
  dialog_.control(control::kSpeed).value = form.Speed;
  dialog_.control(control::kSoundFile).text = form.SoundFile;
  // The speed group's caption follows the slider value, and enabling comes from the model's own
  // state rather than from form.
  dialog_.control(control::kSpeedGroup).text = SpeedCaption(form.Speed);
  const OptionsEnabling enabling = model_.enabling();
  dialog_.Enable(control::kSoundFile, enabling.SoundControls);
  dialog_.Enable(control::kTestSound, enabling.SoundControls);
  // Without a file chooser the path is typed into the field.
  dialog_.Enable(control::kBrowse, enabling.SoundControls && FindProgram(kFileChooser).has_value());
  dialog_.Enable(control::kPlayTime, enabling.PlayTimeList);
  // Changed comes last, after every control holds its new state.
  dialog_.Changed();
}

void OptionsWindow::OnCommand(int id) {
  // No command acts while the save-failure box is open or after a result is set, so OK cannot be
  // confirmed twice.
  if (message_ != nullptr || result_) return;
  switch (id) {
    case kIdOk:
      // OK ends the dialog only when the model confirms the form; otherwise the dialog stays open
      // under the message.
      if (model_.Confirm(Read(), *ctx_.platform.files, ctx_.play)) {
        result_ = kIdOk;
      } else {
        SayNotSaved();
      }
      return;
    case kIdCancel:
      result_ = kIdCancel;
      return;
    // Each case below passes the form it reads to the model and shows the form the model returns;
    // TestSound only plays and changes no control.
    case control::kDefault:
      Show(model_.Default());
      return;
    case control::kPlaySound:
      Show(model_.PlaySoundClicked(Read()));
      return;
    case control::kAlwaysPlayAgain:
      Show(model_.AlwaysPlayAgainClicked(Read()));
      return;
    case control::kPlayTime:
      Show(model_.PlayTimeChosen(Read()));
      return;
    case control::kSpeed:
      Show(model_.SpeedMoved(Read()));
      return;
    case control::kTestSound:
      model_.TestSound(Read(), *ctx_.platform.files, *ctx_.platform.sound);
      return;
    case control::kBrowse:
      Browse();
      return;
    default:
      return;
  }
}

void OptionsWindow::Browse() {
  // Only one chooser runs at a time, and further clicks do nothing while it is open.
  if (chooser_ != nullptr) return;
  chooser_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      kFileChooser, "--file-selection", "--title=Sound file", "--file-filter=*.wav", "--file-filter=*"});
  // A chooser that failed to start is dropped at once, so the next click can try again.
  if (!chooser_->running()) chooser_.reset();
}

void OptionsWindow::Poll() {
  if (chooser_ == nullptr) return;
  const auto answer = chooser_->Poll();
  // No answer yet means the chooser is still open; the owner calls Poll again later.
  if (!answer) return;
  chooser_.reset();
  std::string path = answer->second;
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  // A false first member or an empty path changes nothing, and neither does an answer that arrives
  // after the dialog has ended.
  if (answer->first && !path.empty() && !result_) Show(model_.SoundFileChosen(Read(), path));
}

void OptionsWindow::SayNotSaved() {
  // The box gives the settings file's path from CConfig and opens over the dialog's window.
  message_ = MakeMessageBox(d_, "Crossword Nimbo", SaveFailedText(CConfig(*ctx_.platform.files).path()),
                            dialog_.window());
  message_read_ = false;
  // Any command from the box marks it read; Handle destroys it only after the box's own handler
  // returns.
  message_->on_command = [this](int) { message_read_ = true; };
}

}  // namespace nimbo::x11app
