#include "win32/app/application.h"

#include <commctrl.h>

#include "app/step_account.h"
#include "win32/app/main_dialog.h"

namespace nimbo::win32app {

BOOL CBaseTemplateApp::InitInstance() {
  // The Options dialog's slider is a common control.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  {
    CBaseTemplateDlg dialog(instance_, app::AccountSwitch(command_line_));
    dialog.DoModal(nullptr);
    dialog.WriteAccount();
    // An update still inside a transfer or the question load uses the dialog's program: the
    // process ends here, destroying nothing, and process exit ends that thread.
    if (!dialog.StopUpdate()) ExitProcess(0);
  }
  return FALSE;
}

}  // namespace nimbo::win32app
