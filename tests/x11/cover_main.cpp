// Another program's window for the X11 play test, on the display in DISPLAY:
//   x11_cover --at X,Y,WIDTH,HEIGHT LOG   a window kept above the others (as one the user asked to
//                                         stay on top), at that place, that writes every key and
//                                         button that reaches it to LOG; it runs until ended.
//   x11_cover --held                      prints the pointer buttons and key codes held down now,
//                                         one line, empty when none.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int Held(Display* d) {
  Window root = None;
  Window child = None;
  int root_x = 0;
  int root_y = 0;
  int x = 0;
  int y = 0;
  unsigned mask = 0;
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &root_x, &root_y, &x, &y, &mask);
  std::string held;
  const unsigned buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
  for (int b = 0; b < 5; ++b) {
    if ((mask & buttons[b]) != 0) held += "button" + std::to_string(b + 1) + " ";
  }
  char keys[32];
  XQueryKeymap(d, keys);
  for (int code = 0; code < 256; ++code) {
    if ((keys[code / 8] & (1 << (code % 8))) != 0) held += "key" + std::to_string(code) + " ";
  }
  std::printf("%s\n", held.c_str());
  return 0;
}

int Cover(Display* d, int x, int y, int width, int height, const char* log_path) {
  FILE* log = std::fopen(log_path, "w");
  if (log == nullptr) return 2;
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, 0, 0x808080);
  XStoreName(d, w, "Covering window");
  XSizeHints size{};
  size.flags = USPosition | USSize;
  size.x = x;
  size.y = y;
  size.width = width;
  size.height = height;
  XSetWMNormalHints(d, w, &size);
  // Asked before it is mapped, as EWMH lets a client set its first state.
  const Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&above), 1);
  XSelectInput(d, w, KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask);
  XMapRaised(d, w);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    switch (e.type) {
      case KeyPress:
      case KeyRelease:
        std::fprintf(log, "%s %u\n", e.type == KeyPress ? "key down" : "key up", e.xkey.keycode);
        break;
      case ButtonPress:
      case ButtonRelease:
        std::fprintf(log, "%s %u\n", e.type == ButtonPress ? "button down" : "button up", e.xbutton.button);
        break;
      default:
        continue;
    }
    std::fflush(log);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "x11_cover: no display\n");
    return 2;
  }
  if (argc == 2 && std::strcmp(argv[1], "--held") == 0) return Held(d);
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  if (argc == 4 && std::strcmp(argv[1], "--at") == 0 &&
      std::sscanf(argv[2], "%d,%d,%d,%d", &x, &y, &width, &height) == 4 && width > 0 && height > 0) {
    return Cover(d, x, y, width, height, argv[3]);
  }
  std::fprintf(stderr, "usage: x11_cover --at X,Y,WIDTH,HEIGHT LOG | --held\n");
  return 2;
}
