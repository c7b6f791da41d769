// The Options dialog (resource 130) over the settings of a Context: a thin window over
// OptionsModel, which holds its rules.
#pragma once

#include <windows.h>

#include <memory>

#include "app/context.h"
#include "ui/options.h"

namespace nimbo::win32app {

class CProgramOptions {
 public:
  CProgramOptions(HINSTANCE instance, Context& context);
  virtual ~CProgramOptions();
  CProgramOptions(const CProgramOptions&) = delete;
  CProgramOptions& operator=(const CProgramOptions&) = delete;

  // Runs the dialog modally. IDOK after the eight keys are written through the settings store
  // (the caller loads the settings again); IDCANCEL, writing nothing, for Cancel or the close box.
  // An OK that cannot write the file says so in a message box and leaves the dialog open.
  INT_PTR DoModal(HWND parent);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
  void OnInitDialog();
  bool OnCommand(int id, int code);
  OptionsForm ReadControls() const;
  void ShowControls(const OptionsForm& form);
  void ShowEnabling();
  void Browse();

  HINSTANCE instance_;
  Context& context_;
  std::unique_ptr<OptionsModel> model_;
  HWND dialog_ = nullptr;
  HICON browse_icon_ = nullptr;
  HICON test_icon_ = nullptr;
};

}  // namespace nimbo::win32app
