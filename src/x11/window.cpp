#include "x11/window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdlib>

namespace nimbo::x11 {

void SetClass(Display* d, Window w, const std::string& instance, const std::string& class_name) {
  std::string name = instance;
  std::string cls = class_name;
  XClassHint hint{name.data(), cls.data()};
  XSetClassHint(d, w, &hint);
}

Window MakeTopLevel(Display* d, const TopLevelAttributes& attributes) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), attributes.rect.left, attributes.rect.top,
                                       static_cast<unsigned>(attributes.rect.width()),
                                       static_cast<unsigned>(attributes.rect.height()), 0, 0, 0);
  SetClass(d, w, attributes.instance, attributes.class_name);
  XStoreName(d, w, attributes.title.c_str());
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(attributes.title.data()),
                  static_cast<int>(attributes.title.size()));
  XSizeHints size{};
  size.flags = USPosition | USSize;
  size.x = attributes.rect.left;
  size.y = attributes.rect.top;
  size.width = attributes.rect.width();
  size.height = attributes.rect.height();
  XSetWMNormalHints(d, w, &size);
  if (attributes.frame == Frame::kNone) {
    // Motif hints, which managers read for this: flags = decorations, decorations = none.
    const long motif[5] = {2, 0, 0, 0, 0};
    const Atom atom = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d, w, atom, atom, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
  }
  Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, w, &del, 1);
  XSelectInput(d, w, attributes.event_mask);
  XMapWindow(d, w);
  XFlush(d);
  return w;
}

bool IsCloseRequest(Display* d, const XEvent& e) {
  return e.type == ClientMessage && e.xclient.format == 32 &&
         static_cast<Atom>(e.xclient.data.l[0]) == XInternAtom(d, "WM_DELETE_WINDOW", False);
}

ImagePainter::~ImagePainter() {
  if (image_ != nullptr) XDestroyImage(image_);
}

void ImagePainter::Put(Display* d, Window w, const PixelImage& picture, int32_t src_x, int32_t src_y) {
  if (!picture.valid()) return;
  if (image_ == nullptr || image_->width != picture.width() || image_->height != picture.height()) {
    if (image_ != nullptr) XDestroyImage(image_);
    const int screen = DefaultScreen(d);
    const size_t bytes = static_cast<size_t>(picture.width()) * static_cast<size_t>(picture.height()) * 4;
    auto* data = static_cast<char*>(std::calloc(bytes, 1));
    image_ = XCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)),
                          ZPixmap, 0, data, static_cast<unsigned>(picture.width()),
                          static_cast<unsigned>(picture.height()), 32, 0);
    if (image_ == nullptr) {
      std::free(data);
      return;
    }
  }
  // Blue, green, red, pad in memory: the 24-bit visual of a little-endian server.
  for (int32_t y = 0; y < picture.height(); ++y) {
    const uint8_t* src = picture.Row(y);
    auto* dst = reinterpret_cast<uint8_t*>(image_->data) + static_cast<size_t>(y) * image_->bytes_per_line;
    for (int32_t x = 0; x < picture.width(); ++x) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst += 4;
      src += 3;
    }
  }
  XPutImage(d, w, DefaultGC(d, DefaultScreen(d)), image_, src_x, src_y, 0, 0,
            static_cast<unsigned>(picture.width() - src_x), static_cast<unsigned>(picture.height() - src_y));
}

}  // namespace nimbo::x11
