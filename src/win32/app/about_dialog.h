// The About box (resource 100): the product name and two links, drawn in blue in the
// rectangles of the hidden controls 1062 (website) and 1063 (contact), with the hand cursor over
// them; a click opens the page in the user's browser.
#pragma once

#include <windows.h>

#include "app/context.h"
#include "settings/links.h"

namespace nimbo::win32app {

class CAboutDlg {
 public:
  CAboutDlg(HINSTANCE instance, Context& context);
  virtual ~CAboutDlg() = default;
  CAboutDlg(const CAboutDlg&) = delete;
  CAboutDlg& operator=(const CAboutDlg&) = delete;

  INT_PTR DoModal(HWND parent);

 private:
  enum class Link { kNone, kWebsite, kContact };

  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
  RECT LinkRect(int control) const;
  Link LinkAt(POINT client) const;
  void Paint();

  HINSTANCE instance_;
  Links links_;
  HWND dialog_ = nullptr;
};

}  // namespace nimbo::win32app
