// The About box: two links drawn over hidden controls, the hand cursor, a click opens the page.
#include "win32/app/about_dialog.h"

#include <shellapi.h>

#include <string>

namespace nimbo::win32app {
namespace {

// The dialog template, and the two controls whose rectangles serve as the link areas. The text is
// painted over those areas by Paint.
constexpr int kDialogId = 100;
constexpr int kWebsiteArea = 1062;
constexpr int kContactArea = 1063;
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

}  // namespace

// The links are read once, when the dialog is made.
CAboutDlg::CAboutDlg(HINSTANCE instance, Context& context)
    : instance_(instance), links_(LoadLinks(*context.platform.files)) {}

// `this` travels as the init parameter, and WM_INITDIALOG stores it for DialogProc. A result of -1
// means the box could not be shown; it is reported as IDCANCEL. dialog_ is cleared so nothing
// later touches the closed window.
INT_PTR CAboutDlg::DoModal(HWND parent) {
  const INT_PTR result = DialogBoxParamA(instance_, MAKEINTRESOURCEA(kDialogId), parent, DialogProc,
                                         reinterpret_cast<LPARAM>(this));
  dialog_ = nullptr;
  return result == -1 ? IDCANCEL : result;
}

// The control's screen rectangle, mapped to dialog client coordinates as two corner points. A
// missing control gives an empty rectangle, and PtInRect never matches an empty one.
RECT CAboutDlg::LinkRect(int control) const {
  RECT r{};
  HWND area = GetDlgItem(dialog_, control);
  if (area == nullptr) return r;
  GetWindowRect(area, &r);
  MapWindowPoints(HWND_DESKTOP, dialog_, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

CAboutDlg::Link CAboutDlg::LinkAt(POINT client) const {
  RECT website = LinkRect(kWebsiteArea);
  RECT contact = LinkRect(kContactArea);
  if (PtInRect(&website, client)) return Link::kWebsite;
  if (PtInRect(&contact, client)) return Link::kContact;
  return Link::kNone;
}

// Draws both addresses in the dialog's own font, blue and with a transparent background. It
// restores each device-context setting before EndPaint.
void CAboutDlg::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog_, &ps);
  HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0)));
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_color = SetTextColor(dc, kLinkBlue);
  // Not clipped: an address longer than its area stays readable, centred over it.
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
  const std::string website = ShownAddress(links_.Website);
  RECT r = LinkRect(kWebsiteArea);
  DrawTextA(dc, website.c_str(), -1, &r, format);
  r = LinkRect(kContactArea);
  DrawTextA(dc, links_.SupportAddress.c_str(), -1, &r, format);
  SetTextColor(dc, old_color);
  SetBkMode(dc, old_mode);
  SelectObject(dc, old_font);
  EndPaint(dialog_, &ps);
}

INT_PTR CALLBACK CAboutDlg::DialogProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lp);
    reinterpret_cast<CAboutDlg*>(lp)->dialog_ = dialog;
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no pointer and get default handling.
  auto* self = reinterpret_cast<CAboutDlg*>(GetWindowLongPtrA(dialog, DWLP_USER));
  if (self == nullptr) return FALSE;
  switch (msg) {
    case WM_PAINT:
      self->Paint();
      return TRUE;
    case WM_SETCURSOR: {
      // The dialog's own client area only: over a child control the control decides.
      if (reinterpret_cast<HWND>(wp) != dialog || LOWORD(lp) != HTCLIENT) return FALSE;
      POINT p;
      GetCursorPos(&p);
      ScreenToClient(dialog, &p);
      if (self->LinkAt(p) == Link::kNone) return FALSE;
      // Setting DWLP_MSGRESULT to TRUE tells Windows the cursor was set. Otherwise the default
      // cursor would replace the hand.
      SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      // The coordinates are signed and client-relative, as LinkAt expects.
      const POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      const Link link = self->LinkAt(p);
      if (link == Link::kNone) return FALSE;
      // The website opens the stored address, not the ShownAddress text. The contact link opens
      // ContactPage rather than the address drawn.
      const std::string page = link == Link::kWebsite ? self->links_.Website : ContactPage(self->links_);
      ShellExecuteA(dialog, "open", page.c_str(), nullptr, nullptr, SW_SHOW);
      return TRUE;
    }
    case WM_COMMAND:
      // OK and Cancel, which includes Esc and the close box, end the box; their id becomes
      // DoModal's result.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace nimbo::win32app
