// Windows of our own on an X display, for the X11 shells (the Linux program and the practice
// game's window): making a top-level window and showing a picture in it. Includes Xlib; the
// portable core never includes this header.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "gfx/geometry.h"
#include "gfx/image.h"

namespace nimbo::x11 {

enum class Frame {
  kUnset = 0,
  kManager,  // the window manager draws its frame around the window
  kNone,     // the window draws its own, as a browser does
};

struct TopLevelAttributes {
  std::string instance;  // WM_CLASS, both parts
  std::string class_name;
  std::string title;
  WinRect rect;  // the window itself (without a manager's frame); the position is the user's
  Frame frame = Frame::kManager;
  long event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                    KeyReleaseMask | StructureNotifyMask;
};

// Made and mapped; closing it through the manager sends WM_DELETE_WINDOW (see IsCloseRequest).
Window MakeTopLevel(Display* d, const TopLevelAttributes& attributes);

// True for the manager's request to close a window made by MakeTopLevel.
bool IsCloseRequest(Display* d, const XEvent& e);

// Sets WM_CLASS on any window (a child too).
void SetClass(Display* d, Window w, const std::string& instance, const std::string& class_name);

// Shows pictures in windows; keeps its pixel buffer between calls while the size holds.
class ImagePainter {
 public:
  ImagePainter() = default;
  ImagePainter(const ImagePainter&) = delete;
  ImagePainter& operator=(const ImagePainter&) = delete;
  ~ImagePainter();
  // Draws `picture` into `w` with the picture's (src_x, src_y) at the window's (0, 0).
  void Put(Display* d, Window w, const PixelImage& picture, int32_t src_x = 0, int32_t src_y = 0);

 private:
  XImage* image_ = nullptr;
};

}  // namespace nimbo::x11
