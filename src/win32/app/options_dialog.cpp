// The Options dialog: reads and shows its controls; OptionsModel decides.
#include "win32/app/options_dialog.h"

#include <commctrl.h>
#include <commdlg.h>

#include <string>

#include "settings/config.h"

namespace nimbo::win32app {
namespace {

constexpr int kDialogId = 130;
// The same resource numbers as kTestSoundIcon and kBrowseIcon in main_dialog.h.
constexpr int kTestIconId = 133;
constexpr int kBrowseIconId = 134;
// Its items are separated by newlines; OnInitDialog splits them into the play-time list.
constexpr int kPlayTimeItemsId = 1041;  // the string that lists the play-time items

namespace control = options_control;

// Returns null when the resource is missing; the caller owns the icon and the destructor frees it.
HICON LoadSmallIcon(HINSTANCE instance, int id) {
  return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, 0));
}

}  // namespace

CProgramOptions::CProgramOptions(HINSTANCE instance, Context& context)
    : instance_(instance), context_(context) {}

// The buttons only display these icons. They are freed here, after DialogBoxParamA has returned
// and no button shows them any more.
CProgramOptions::~CProgramOptions() {
  if (browse_icon_ != nullptr) DestroyIcon(browse_icon_);
  if (test_icon_ != nullptr) DestroyIcon(test_icon_);
}

INT_PTR CProgramOptions::DoModal(HWND parent) {
  // The slider's window class.
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  // Passing this as the init parameter is how DialogProc finds the object.
  const INT_PTR result = DialogBoxParamA(instance_, MAKEINTRESOURCEA(kDialogId), parent, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
  // The window is gone by now. Clearing the handle and the model means a later run builds its
  // model again from the settings as they are then.
  dialog_ = nullptr;
  model_.reset();
  // Any other result, such as -1 when the dialog could not be created, counts as IDCANCEL, so the
  // caller reloads nothing.
  return result == IDOK ? IDOK : IDCANCEL;
}

INT_PTR CALLBACK CProgramOptions::DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lp);
    auto* self = reinterpret_cast<CProgramOptions*>(lp);
    self->dialog_ = dialog;
    self->OnInitDialog();
    return TRUE;
  }
  auto* self = reinterpret_cast<CProgramOptions*>(GetWindowLongPtrA(dialog, DWLP_USER));
  // model_ exists only once OnInitDialog has built it. Notifications from the controls it fills
  // before that are ignored here.
  if (self == nullptr || self->model_ == nullptr) return FALSE;
  switch (msg) {
    case WM_HSCROLL:
      // WM_HSCROLL carries the sending control in lp; only the speed slider feeds the model.
      if (reinterpret_cast<HWND>(lp) == GetDlgItem(dialog, control::kSpeed)) {
        self->ShowControls(self->model_->SpeedMoved(self->ReadControls()));
      }
      return FALSE;  // the slider's own handling goes on
    case WM_COMMAND:
      // TRUE tells the dialog manager that the command was handled; FALSE lets its default
      // processing run.
      return self->OnCommand(LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

// The order matters: the list must hold its items before ShowControls selects one by index, and
// the slider needs its range before its position is set.
void CProgramOptions::OnInitDialog() {
  // The play-time list's seven items, in index order.
  char items[256] = {};
  // A missing string leaves the buffer empty, and the list then gets no items.
  LoadStringA(instance_, kPlayTimeItemsId, items, sizeof(items));
  std::string all = items;
  size_t start = 0;
  // For "A\nB\n": "A" is taken from 0, "B" from 2, then start is 4, which is the size, so substr
  // gives an empty piece that is skipped, and npos ends the loop.
  while (start <= all.size()) {
    const size_t end = all.find('\n', start);
    const std::string item = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!item.empty()) {
      SendDlgItemMessageA(dialog_, control::kPlayTime, CB_ADDSTRING, 0,
                          reinterpret_cast<LPARAM>(item.c_str()));
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }

  SendDlgItemMessageA(dialog_, control::kSpeed, TBM_SETRANGEMIN, FALSE, kPlaySpeedMin);
  SendDlgItemMessageA(dialog_, control::kSpeed, TBM_SETRANGEMAX, FALSE, kPlaySpeedMax);
  // With a tick frequency of 1 there is a tick at every speed value.
  SendDlgItemMessageA(dialog_, control::kSpeed, TBM_SETTICFREQ, 1, 0);

  browse_icon_ = LoadSmallIcon(instance_, kBrowseIconId);
  test_icon_ = LoadSmallIcon(instance_, kTestIconId);
  SendDlgItemMessageA(dialog_, control::kBrowse, BM_SETIMAGE, IMAGE_ICON,
                      reinterpret_cast<LPARAM>(browse_icon_));
  SendDlgItemMessageA(dialog_, control::kTestSound, BM_SETIMAGE, IMAGE_ICON,
                      reinterpret_cast<LPARAM>(test_icon_));

  // The model starts from the settings in memory, which the caller reloads after each OK.
  model_ = std::make_unique<OptionsModel>(context_.settings);
  ShowControls(model_->form());
}

bool CProgramOptions::OnCommand(int id, int code) {
  switch (id) {
    case IDOK:
      // Only a successful write through the settings store closes the dialog with IDOK.
      if (model_->Confirm(ReadControls(), *context_.platform.files, context_.play)) {
        EndDialog(dialog_, IDOK);
      } else {
        // Closing would read as saved, and the old values would come back unseen.
        const std::string text = SaveFailedText(CConfig(*context_.platform.files).path());
        MessageBoxA(dialog_, text.c_str(), "Crossword Nimbo", MB_OK | MB_ICONWARNING);
      }
      return true;
    case IDCANCEL:
      EndDialog(dialog_, IDCANCEL);
      return true;
    // Default changes only the form shown; nothing is written until OK.
    case control::kDefault:
      ShowControls(model_->Default());
      return true;
    case control::kPlaySound:
      if (code == BN_CLICKED) ShowControls(model_->PlaySoundClicked(ReadControls()));
      return true;
    case control::kAlwaysPlayAgain:
      if (code == BN_CLICKED) ShowControls(model_->AlwaysPlayAgainClicked(ReadControls()));
      return true;
    case control::kPlayTime:
      if (code == CBN_SELCHANGE) ShowControls(model_->PlayTimeChosen(ReadControls()));
      return true;
    // A test changes nothing in the form, so the controls are not shown again.
    case control::kTestSound:
      if (code == BN_CLICKED)
        model_->TestSound(ReadControls(), *context_.platform.files, *context_.platform.sound);
      return true;
    case control::kBrowse:
      if (code == BN_CLICKED) Browse();
      return true;
    default:
      // Unknown ids return false so that the dialog manager's default handling applies.
      return false;
  }
}

OptionsForm CProgramOptions::ReadControls() const {
  OptionsForm form;
  form.AlwaysOnTop = IsDlgButtonChecked(dialog_, control::kAlwaysOnTop) == BST_CHECKED;
  form.AlwaysHint = IsDlgButtonChecked(dialog_, control::kAlwaysHint) == BST_CHECKED;
  form.MinimizeToTray = IsDlgButtonChecked(dialog_, control::kMinimizeToTray) == BST_CHECKED;
  form.AlwaysPlayAgain = IsDlgButtonChecked(dialog_, control::kAlwaysPlayAgain) == BST_CHECKED;
  form.PlaySound = IsDlgButtonChecked(dialog_, control::kPlaySound) == BST_CHECKED;
  // With no selection CB_GETCURSEL gives CB_ERR, so PlayTime is then -1.
  form.PlayTime = static_cast<int32_t>(SendDlgItemMessageA(dialog_, control::kPlayTime, CB_GETCURSEL, 0, 0));
  form.Speed = static_cast<int32_t>(SendDlgItemMessageA(dialog_, control::kSpeed, TBM_GETPOS, 0, 0));
  HWND edit = GetDlgItem(dialog_, control::kSoundFile);
  // The buffer leaves room for the terminator, and the resize trims to the count actually copied:
  // "a.wav" gives a 6-char buffer, 5 copied and a final size of 5.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(edit)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(edit, text.data(), static_cast<int>(text.size()))));
  form.SoundFile = text;
  return form;
}

void CProgramOptions::ShowControls(const OptionsForm& form) {
  CheckDlgButton(dialog_, control::kAlwaysOnTop, form.AlwaysOnTop ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog_, control::kAlwaysHint, form.AlwaysHint ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog_, control::kMinimizeToTray, form.MinimizeToTray ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog_, control::kAlwaysPlayAgain, form.AlwaysPlayAgain ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog_, control::kPlaySound, form.PlaySound ? BST_CHECKED : BST_UNCHECKED);
  // A PlayTime of -1 becomes all bits set, which clears the selection.
  SendDlgItemMessageA(dialog_, control::kPlayTime, CB_SETCURSEL, static_cast<WPARAM>(form.PlayTime), 0);
  // Only a different position is set; TRUE redraws the slider.
  if (static_cast<int32_t>(SendDlgItemMessageA(dialog_, control::kSpeed, TBM_GETPOS, 0, 0)) != form.Speed) {
    SendDlgItemMessageA(dialog_, control::kSpeed, TBM_SETPOS, TRUE, form.Speed);
  }
  // Only a changed text is set again, so that the caret of an edit being typed in stays.
  if (ReadControls().SoundFile != form.SoundFile)
    SetDlgItemTextA(dialog_, control::kSoundFile, form.SoundFile.c_str());
  // The speed group's caption is rebuilt from the shown speed each time.
  SetDlgItemTextA(dialog_, control::kSpeedGroup, SpeedCaption(form.Speed).c_str());
  // After any form is shown, the model decides which controls are enabled.
  ShowEnabling();
}

void CProgramOptions::ShowEnabling() {
  const OptionsEnabling enabling = model_->enabling();
  // The sound file edit, Test and Browse share one flag; the play-time list has its own.
  for (int id : {control::kSoundFile, control::kTestSound, control::kBrowse}) {
    EnableWindow(GetDlgItem(dialog_, id), enabling.SoundControls);
  }
  EnableWindow(GetDlgItem(dialog_, control::kPlayTime), enabling.PlayTimeList);
}

void CProgramOptions::Browse() {
  // The initial name "*.wav" acts as the file box's first filter; nMaxFile is this buffer's size
  // in chars.
  char file[MAX_PATH] = "*.wav";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = dialog_;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof(file);
  ofn.lpstrDefExt = "wav";
  ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  // Cancel or an error returns zero and changes nothing; otherwise the chosen path and the current
  // form go to the model.
  if (GetOpenFileNameA(&ofn)) ShowControls(model_->SoundFileChosen(ReadControls(), file));
}

}  // namespace nimbo::win32app
