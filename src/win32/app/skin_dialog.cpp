/*
 * Skinned modal dialogs with owner-drawn bitmap buttons. CSkinDialog loads a skin bitmap, runs its
 * template through DialogBoxParamA, sizes the client area to the skin and subclasses the four play
 * buttons as CBitmapBtn. Each message goes DialogProc, then Dispatch, then the derived OnMessage.
 * What that leaves is handled here: WM_PAINT goes to PaintClient through a buffered canvas, and
 * WM_DRAWITEM goes to the matching button with the derived class's LookOf. A button tracks hover
 * in its own subclass procedure, reloads its four face bitmaps only when its look changes, and
 * picks a face from its pressed, hover and enabled state.
 */
#include "win32/app/skin_dialog.h"

#include <commctrl.h>

#include "ui/skin.h"
#include "win32/gdi_canvas.h"

namespace nimbo::win32app {
namespace {

constexpr UINT_PTR kButtonSubclass = 1;

}  // namespace

// Proc dereferences the stored object pointer, so the subclass must go before the object does.
CBitmapBtn::~CBitmapBtn() {
  if (hwnd_ != nullptr) RemoveWindowSubclass(hwnd_, Proc, kButtonSubclass);
}

// id_ is recorded even when the control is missing, so Button(id) still finds this entry; hwnd_
// then stays null and nothing else happens.
void CBitmapBtn::SubclassDlgItem(HWND dialog, int id) {
  hwnd_ = GetDlgItem(dialog, id);
  id_ = id;
  if (hwnd_ == nullptr) return;
  LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
  // Clearing the type bits before adding BS_OWNERDRAW turns a push button into one the dialog
  // draws through WM_DRAWITEM; the tab stop goes too.
  style = (style & ~static_cast<LONG_PTR>(BS_TYPEMASK | WS_TABSTOP)) | BS_OWNERDRAW;
  SetWindowLongPtrA(hwnd_, GWL_STYLE, style);
  // The platform's hand: the old help program's cursor need not exist on a modern system.
  cursor_ = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
  SetWindowSubclass(hwnd_, Proc, kButtonSubclass, reinterpret_cast<DWORD_PTR>(this));
  // Repaints the button under its new owner-draw style.
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// DrawItem indexes faces_ by the numeric face state, so this order of normal, hover, pressed and
// disabled has to follow that enumeration.
void CBitmapBtn::SetBitmaps(HINSTANCE module, const ui::FaceSet& faces) {
  const int ids[] = {faces.normal, faces.hover, faces.pressed, faces.disabled};
  for (size_t i = 0; i < faces_.size(); ++i) faces_[i] = win32::LoadBitmapResource(module, ids[i]);
  hover_ = false;
}

// Bitmaps are reloaded only when the look differs from the last one drawn. An entry that failed to
// load is passed on as null, and PaintButtonFace paints without it.
void CBitmapBtn::DrawItem(HINSTANCE module, const DRAWITEMSTRUCT& item, ui::ButtonLook look) {
  if (look != look_) {
    SetBitmaps(module, ui::FacesOf(look));
    look_ = look;
  }
  const ui::ButtonState state{.pressed = (item.itemState & ODS_SELECTED) != 0,
                              .hover = hover_,
                              .enabled = (item.itemState & ODS_DISABLED) == 0};
  const ui::ButtonFace face{look, ui::ChooseFace(state)};
  const auto& bitmap = faces_[static_cast<size_t>(face.state)];
  const RECT& r = item.rcItem;
  win32::GdiCanvas canvas(item.hDC, r.right, r.bottom);
  ui::PaintButtonFace(canvas, {r.left, r.top, r.right, r.bottom}, face, bitmap ? &*bitmap : nullptr);
}

// Only a real change repaints; background erasing is suppressed in OnMessage anyway.
void CBitmapBtn::SetHover(bool hover) {
  if (hover == hover_) return;
  hover_ = hover;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

// A message whose window is not this button's hwnd_ goes straight to the default procedure.
LRESULT CALLBACK CBitmapBtn::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR self) {
  auto* button = reinterpret_cast<CBitmapBtn*>(self);
  if (button == nullptr || button->hwnd_ != h) return DefSubclassProc(h, msg, wp, lp);
  return button->OnMessage(msg, wp, lp);
}

LRESULT CBitmapBtn::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEMOVE:
      // Dragging in from elsewhere with the button held does not light the button.
      if ((wp & MK_LBUTTON) != 0 && !hover_) break;
      // A TME_LEAVE request lasts for one WM_MOUSELEAVE, so it is armed again on the first move of
      // each hover.
      if (!hover_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
        SetHover(true);
      }
      break;
    case WM_MOUSELEAVE:
    case WM_KILLFOCUS:
      SetHover(false);
      break;
    // Returning TRUE stops the default handling from setting the arrow cursor again.
    case WM_SETCURSOR:
      if (cursor_ != nullptr) {
        SetCursor(cursor_);
        return TRUE;
      }
      break;
    // The owner-drawn face covers the whole button, so erasing first would only flicker.
    case WM_ERASEBKGND:
      return 1;
    default:
      break;
  }
  return DefSubclassProc(hwnd_, msg, wp, lp);
}

// skin_ may be empty when the resource fails to load; then OnInitDialog leaves the size alone and
// PaintClient receives null.
CSkinDialog::CSkinDialog(HINSTANCE module, int template_id, int skin_id)
    : module_(module), template_id_(template_id), skin_(win32::LoadBitmapResource(module, skin_id)) {}

INT_PTR CSkinDialog::DoModal(HWND parent) {
  return DialogBoxParamA(module_, MAKEINTRESOURCEA(template_id_), parent, DialogProc,
                         reinterpret_cast<LPARAM>(this));
}

// With no match it returns the first button, so callers must compare its id, as Dispatch does.
CBitmapBtn& CSkinDialog::Button(int id) {
  for (CBitmapBtn& button : buttons_) {
    if (button.id() == id) return button;
  }
  return buttons_[0];
}

BOOL CSkinDialog::OnInitDialog() {
  const int ids[] = {ui::control::kAutoPlay, ui::control::kPlayHint, ui::control::kShowHint,
                     ui::control::kCollapse};
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i].SubclassDlgItem(hwnd_, ids[i]);
  // The client area is the skin, whatever the dialog font's metrics make of the template.
  if (skin_) {
    // AdjustWindowRectEx grows the skin-sized client rectangle by the caption, borders and any
    // menu bar into the window size that SetWindowPos needs.
    RECT r{0, 0, skin_->width(), skin_->height()};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
  }
  return TRUE;
}

// The object pointer arrives in lp only with WM_INITDIALOG. Messages that come before it find
// DWLP_USER at zero and return FALSE.
INT_PTR CALLBACK CSkinDialog::DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CSkinDialog*>(lp);
    SetWindowLongPtrA(h, DWLP_USER, lp);
    self->hwnd_ = h;
    return self->OnInitDialog();
  }
  auto* self = reinterpret_cast<CSkinDialog*>(GetWindowLongPtrA(h, DWLP_USER));
  return self == nullptr ? FALSE : self->Dispatch(msg, wp, lp);
}

INT_PTR CSkinDialog::Dispatch(UINT msg, WPARAM wp, LPARAM lp) {
  INT_PTR result = FALSE;
  // The derived class sees every message first; a true return ends the handling with its result.
  if (OnMessage(msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_PAINT: {
      win32::CBufferDC buffer(hwnd_);
      win32::GdiCanvas canvas(buffer);
      PaintClient(canvas, skin_ ? &*skin_ : nullptr);
      return TRUE;
    }
    case WM_ERASEBKGND:
      // The paint covers the whole client area.
      SetWindowLongPtrA(hwnd_, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      // Only owner-drawn buttons, and only those that SubclassDlgItem registered, are drawn here;
      // anything else gets the default handling.
      if (item.CtlType != ODT_BUTTON) return FALSE;
      CBitmapBtn& button = Button(static_cast<int>(item.CtlID));
      if (button.id() != static_cast<int>(item.CtlID)) return FALSE;
      button.DrawItem(module_, item, LookOf(button.id()));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace nimbo::win32app
