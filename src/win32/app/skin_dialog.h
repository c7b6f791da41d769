// The skinned dialog and its bitmap buttons: thin classes over a Win32 dialog. The dialog
// paints a skin bitmap over its whole client area (what goes on it comes from the core's
// painting) and turns its four buttons into bitmap buttons whose faces follow the mouse.
#pragma once

#include <windows.h>

#include <array>
#include <optional>

#include "gfx/image.h"
#include "ui/canvas.h"
#include "ui/main_window.h"

namespace nimbo::win32app {

// A push button drawn from four face bitmaps (normal, hover, pressed, disabled) with a hand
// cursor. Hover follows the mouse with TrackMouseEvent: the button never captures the mouse
// itself, so a click is the platform's own.
class CBitmapBtn {
 public:
  CBitmapBtn() = default;
  ~CBitmapBtn();
  CBitmapBtn(const CBitmapBtn&) = delete;
  CBitmapBtn& operator=(const CBitmapBtn&) = delete;

  // Takes over control `id` of `dialog`: owner-drawn, no tab stop, the hand cursor.
  void SubclassDlgItem(HWND dialog, int id);
  // Loads the four faces of `faces` from the program's resources and clears the hover flag.
  void SetBitmaps(HINSTANCE module, const ui::FaceSet& faces);
  // WM_DRAWITEM: the face of `look` for the button's state; its bitmaps are loaded first when
  // the look changed.
  void DrawItem(HINSTANCE module, const DRAWITEMSTRUCT& item, ui::ButtonLook look);

  HWND hwnd() const { return hwnd_; }
  int id() const { return id_; }
  bool hover() const { return hover_; }

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
  LRESULT OnMessage(UINT msg, WPARAM wp, LPARAM lp);
  void SetHover(bool hover);

  HWND hwnd_ = nullptr;
  int id_ = 0;
  ui::ButtonLook look_ = ui::ButtonLook::kNone;
  // By ui::FaceState: normal, hover, pressed, disabled.
  std::array<std::optional<PixelImage>, 4> faces_;
  bool hover_ = false;
  HCURSOR cursor_ = nullptr;
};

class CSkinDialog {
 public:
  // The dialog of template `template_id` with skin bitmap `skin_id`, both in `module`.
  CSkinDialog(HINSTANCE module, int template_id, int skin_id);
  virtual ~CSkinDialog() = default;
  CSkinDialog(const CSkinDialog&) = delete;
  CSkinDialog& operator=(const CSkinDialog&) = delete;

  // Runs the dialog modally; its EndDialog result.
  INT_PTR DoModal(HWND parent);
  HWND hwnd() const { return hwnd_; }
  HINSTANCE module() const { return module_; }

 protected:
  // WM_INITDIALOG: the four buttons become bitmap buttons. Returns TRUE.
  virtual BOOL OnInitDialog();
  // Any message before the skinned dialog's own handling; true when handled, with the dialog
  // procedure's result in `result`.
  virtual bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, INT_PTR& result) = 0;
  // Paints the client area on `canvas`; `skin` is null when the bitmap is missing.
  virtual void PaintClient(ui::Canvas& canvas, const PixelImage* skin) = 0;
  // The set of faces button `id` shows now.
  virtual ui::ButtonLook LookOf(int id) const = 0;

  CBitmapBtn& Button(int id);

 private:
  static INT_PTR CALLBACK DialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  INT_PTR Dispatch(UINT msg, WPARAM wp, LPARAM lp);

  HINSTANCE module_;
  int template_id_;
  std::optional<PixelImage> skin_;
  HWND hwnd_ = nullptr;
  // AutoPlay, Play Hint, Show Hint, Collapse.
  std::array<CBitmapBtn, 4> buttons_;
};

}  // namespace nimbo::win32app
