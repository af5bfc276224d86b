/*
 * Acts as a separate X client for the window tests: it asks a window to close, gives keysyms to
 * unused keycodes, switches auto-repeat and reads a window's pixels. All of it goes over the one
 * connection opened by the constructor, so connected() must be true before the other calls. Window
 * ids come as decimal text; std::stoul throws on text with no number.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/platform/window/x11_window.h"

namespace vx::window_test {

struct XConnection::Impl {
  ::Display* display = nullptr;
};

// A null name takes the server from DISPLAY; failure leaves a null pointer, which connected()
// reports.
XConnection::XConnection() : impl_(std::make_unique<Impl>()) { impl_->display = XOpenDisplay(nullptr); }

XConnection::~XConnection() {
  if (impl_->display) XCloseDisplay(impl_->display);
}

bool XConnection::connected() const { return impl_->display != nullptr; }

// Sends the message a window manager sends for its close button, so the program ends by its own
// path. The flush is needed because no reply is awaited here.
void XConnection::ask_to_close(const std::string& window_id) {
  ::Display* d = impl_->display;
  Window window = std::stoul(window_id);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
}

bool XConnection::bind_keysyms(const std::vector<std::string>& names) {
  ::Display* d = impl_->display;
  int min_code = 0, max_code = 0, per_code = 0;
  XDisplayKeycodes(d, &min_code, &max_code);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(min_code), max_code - min_code + 1, &per_code);
  if (!map) return false;
  std::vector<int> free_codes;
  for (int code = min_code; code <= max_code; ++code) {
    bool empty = true;
    // Each keycode owns per_code entries in a row: with min_code 8 and per_code 7, code 10 has
    // entries 14 to 20.
    for (int i = 0; i < per_code; ++i) empty = empty && map[(code - min_code) * per_code + i] == NoSymbol;
    if (empty) free_codes.push_back(code);
  }
  XFree(map);
  if (free_codes.size() < names.size()) return false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    KeySym sym = XStringToKeysym(names[i].c_str());
    if (sym == NoSymbol) return false;
    // The same keysym on both levels, so no case rule turns one into another.
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(d, free_codes[i], 2, both, 1);
  }
  // Waits until the server has handled the changes, so keys sent afterwards meet the new mapping.
  XSync(d, False);
  return true;
}

void XConnection::set_auto_repeat(bool on) {
  if (on)
    XAutoRepeatOn(impl_->display);
  else
    XAutoRepeatOff(impl_->display);
  XSync(impl_->display, False);
}

std::optional<WindowImage> XConnection::grab(const std::string& window_id) {
  ::Display* d = impl_->display;
  Window window = std::stoul(window_id);
  XWindowAttributes attributes;
  // XGetImage on an unmapped window is an X error, which by default ends the process.
  if (!XGetWindowAttributes(d, window, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  XImage* x = XGetImage(d, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!x) return std::nullopt;
  // With these masks a pixel is already 0xRRGGBB, and the copy below only drops higher bits:
  // 0xFF123456 gives 0x123456.
  const bool usual_masks = x->red_mask == 0xFF0000 && x->green_mask == 0xFF00 && x->blue_mask == 0xFF;
  if (!usual_masks) {
    XDestroyImage(x);
    return std::nullopt;
  }
  WindowImage image;
  image.width = attributes.width;
  image.height = attributes.height;
  image.rgb.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    for (int i = 0; i < image.width; ++i)
      image.rgb[static_cast<std::size_t>(y) * image.width + i] =
          static_cast<std::uint32_t>(XGetPixel(x, i, y) & 0xFFFFFF);
  XDestroyImage(x);
  return image;
}

}  // namespace vx::window_test
