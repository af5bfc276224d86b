// The window: the picture light on dark in an SDL window, keys from SDL's
// key and text events, the beep as a short tone.

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/backend_module.h"
#include "platform/platform.h"

namespace vx {

namespace {

constexpr const char* kTitle = "VOLIREX";
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 960;

// Ink and paper as the pilot sees them: warm light grey on near-black; the
// bars around the picture are black.
constexpr SDL_Color kInk = {0xE8, 0xDC, 0xB8, 0xFF};
constexpr SDL_Color kPaper = {0x14, 0x14, 0x14, 0xFF};
constexpr SDL_Color kBars = {0x00, 0x00, 0x00, 0xFF};

// The beep: a soft-edged square wave.
constexpr int kBeepRate = 44100;
constexpr int kBeepHz = 880;
constexpr int kBeepMs = 120;

// A close request waiting in the key queue.
constexpr int kCloseMark = -1;

// After a print-screen the title names the files written for this long: the
// screen itself must stay as it is, and a line on stderr goes unseen.
constexpr Uint32 kPrintSignMs = 4000;

// Libraries SDL probes for a driver (ALSA above all, also Wayland's and the
// GL drivers') write their complaints straight to file descriptor 2. While
// this lives, descriptor 2 goes to /dev/null; SDL's own error message says
// what matters, and the system writes none of its lines in that time.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Xlib's error event as its ABI lays it out (XErrorEvent), and its handler.
struct XErrorEventLayout {
  int type;
  void* display;
  unsigned long resourceid;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using XErrorHandlerFn = int (*)(void*, XErrorEventLayout*);
XErrorHandlerFn g_previous_x_handler = nullptr;

// SDL 2.26 may send a wake-up to its window on its second connection while
// the window goes away; the server's BadWindow for it, read when SDL closes
// that connection, would make Xlib's default handler end the process with
// status 1 after a clean quit.
int ignore_late_wakeups(void* display, XErrorEventLayout* error) {
  constexpr unsigned char kBadWindow = 3, kSendEvent = 25;
  if (error->error_code == kBadWindow && error->request_code == kSendEvent) return 0;
  return g_previous_x_handler ? g_previous_x_handler(display, error) : 0;
}

// Before SDL opens the display: SDL keeps the handler it finds and puts it
// back before it closes its connections, which is when the error is read.
// The library stays loaded, the one SDL then takes.
void install_x_error_handler() {
  static bool installed = false;
  const char* x11_display = std::getenv("DISPLAY");
  if (installed || x11_display == nullptr || *x11_display == '\0') return;
  void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!x11) return;
  using SetHandler = XErrorHandlerFn (*)(XErrorHandlerFn);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(x11, "XSetErrorHandler"))) {
    g_previous_x_handler = set(ignore_late_wakeups);
    installed = true;
  }
}

bool is_modifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// Keys that never give a character: the program gets an invalid key for them.
// The keypad gives its digits as text while Num Lock is on and is a cursor
// pad otherwise.
bool is_characterless(const SDL_Keysym& key) {
  SDL_Keycode sym = key.sym;
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return true;
  if (sym >= SDLK_F13 && sym <= SDLK_F24) return true;
  switch (sym) {
    case SDLK_UP: case SDLK_DOWN: case SDLK_LEFT: case SDLK_RIGHT:
    case SDLK_HOME: case SDLK_END: case SDLK_PAGEUP: case SDLK_PAGEDOWN:
    case SDLK_INSERT: case SDLK_DELETE: case SDLK_PAUSE: case SDLK_APPLICATION:
      return true;
    default:
      break;
  }
  bool keypad_cursor = (sym >= SDLK_KP_1 && sym <= SDLK_KP_0) || sym == SDLK_KP_PERIOD;
  return keypad_cursor && !(key.mod & KMOD_NUM);
}

// Ctrl+letter as 1-26, by the letter the layout puts on the key; a layout
// without Latin letters falls back to the key's position.
int control_code(const SDL_Keysym& key) {
  if (!(key.mod & KMOD_CTRL) || (key.mod & KMOD_ALT)) return 0;
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return static_cast<int>(key.sym - SDLK_a) + 1;
  if (key.sym > 0x7F && key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z)
    return static_cast<int>(key.scancode - SDL_SCANCODE_A) + 1;
  return 0;
}

class WindowPlatform : public Platform {
 public:
  WindowPlatform(SDL_Window* window, SDL_Renderer* renderer)
      : window_(window), renderer_(renderer) {}

  ~WindowPlatform() override {
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  int read_key() override {
    if (!presented_ || display_.revision() != presented_revision_) present();
    while (keys_.empty()) {
      SDL_Event event;
      bool got = false;
      if (sign_until_ != 0) {
        const Uint32 now = SDL_GetTicks();
        if (SDL_TICKS_PASSED(now, sign_until_)) {
          SDL_SetWindowTitle(window_, kTitle);
          sign_until_ = 0;
          continue;
        }
        got = SDL_WaitEventTimeout(&event, static_cast<int>(sign_until_ - now)) != 0;
        if (!got) continue;
      } else {
        got = SDL_WaitEvent(&event) != 0;
        if (!got) {
          SDL_Delay(10);
          continue;
        }
      }
      handle(event);
    }
    int key = keys_.front();
    keys_.pop_front();
    if (key == kCloseMark) {
      // The first close lets the program run its quit sequence; the next one
      // ends the run at once.
      if (++closes_ == 1) throw CloseRequested{};
      throw ProgramEnd{0};
    }
    return key;
  }

  void beep() override {
    if (!open_audio()) return;
    // Held keys beep as fast as they repeat: never more than one beep waits.
    if (SDL_GetQueuedAudioSize(audio_) > tone_.size() * sizeof(tone_[0])) return;
    SDL_QueueAudio(audio_, tone_.data(), static_cast<Uint32>(tone_.size() * sizeof(tone_[0])));
  }

 private:
  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
        keys_.push_back(kCloseMark);
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            keys_.push_back(kCloseMark);
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            if (presented_) present();
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The texture may be gone with the device: make it anew.
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        if (presented_) present();
        break;
      case SDL_KEYDOWN:
        key_down(event.key.keysym, event.key.repeat != 0);
        break;
      case SDL_TEXTINPUT:
        text_input(event.text.text);
        break;
      default:
        break;
    }
  }

  void key_down(const SDL_Keysym& key, bool repeat) {
    // Text that follows a key this backend has already answered for belongs
    // to that key; text after any other key is that key's character.
    drop_text_ = false;
    if (is_modifier(key.sym)) return;
    // F12 too: desktops that keep PrtSc for themselves leave the pilot that.
    if (key.sym == SDLK_PRINTSCREEN || key.sym == SDLK_SYSREQ || key.sym == SDLK_F12) {
      drop_text_ = true;
      if (!repeat) show_printed(print_screen());
      return;
    }
    int code = control_code(key);
    if (code == 0) {
      switch (key.sym) {
        case SDLK_RETURN: case SDLK_RETURN2: case SDLK_KP_ENTER: code = kKeyEnter; break;
        case SDLK_ESCAPE: code = kKeyEsc; break;
        case SDLK_BACKSPACE: code = kKeyBackspace; break;
        case SDLK_TAB: code = 9; break;
        default: break;
      }
    }
    if (code != 0) {
      keys_.push_back(code);
      drop_text_ = true;
    } else if (is_characterless(key)) {
      keys_.push_back(kInvalidKey);
      drop_text_ = true;
    }
  }

  // Every character of the text is a key. One the code page lacks is an
  // invalid key (the program beeps at it) rather than nothing at all; so is
  // text standing for a control code, which only its own key gives.
  void text_input(std::string_view text) {
    if (drop_text_) {
      drop_text_ = false;
      return;
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::optional<char32_t> ch = decode_utf8(text, pos);
      if (!ch) {
        keys_.push_back(kInvalidKey);
        return;
      }
      std::optional<std::uint8_t> code = unicode_to_cp437(*ch);
      if (!code || *code < 32 || *code == 127)
        keys_.push_back(kInvalidKey);
      else
        keys_.push_back(*code);
    }
  }

  void show_printed(const Printed& printed) {
    if (printed.files.empty()) return;  // print_screen has beeped
    const std::string title = std::string(kTitle) + " - " + cp437_to_utf8(printed_sign(printed));
    SDL_SetWindowTitle(window_, title.c_str());
    sign_until_ = SDL_GetTicks() + kPrintSignMs;
    if (sign_until_ == 0) sign_until_ = 1;
  }

  void present() {
    if (!texture_) {
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   Display::kWidth, Display::kPictureHeight);
      if (!texture_) return;
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      // The picture is drawn whole again into a new texture.
      fill_texture();
    } else if (!presented_ || display_.revision() != presented_revision_) {
      fill_texture();
    }
    presented_revision_ = display_.revision();

    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    // The largest 4:3 area that fits, centred.
    int w = out_w, h = out_w * 3 / 4;
    if (h > out_h) {
      h = out_h;
      w = out_h * 4 / 3;
    }
    SDL_Rect area = {(out_w - w) / 2, (out_h - h) / 2, w, h};
    SDL_SetRenderDrawColor(renderer_, kBars.r, kBars.g, kBars.b, kBars.a);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &area);
    SDL_RenderPresent(renderer_);
    if (!presented_) {
      presented_ = true;
      SDL_ShowWindow(window_);
    }
  }

  void fill_texture() {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
    std::vector<std::uint8_t> grey = display_.picture();
    for (int y = 0; y < Display::kPictureHeight; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      for (int x = 0; x < Display::kWidth; ++x) {
        // 0 is ink, 255 paper: light on dark, shades in between blended.
        int paper = grey[static_cast<std::size_t>(y) * Display::kWidth + x];
        auto mix = [paper](Uint8 ink, Uint8 back) {
          return static_cast<Uint32>((ink * (255 - paper) + back * paper + 127) / 255);
        };
        row[x] = 0xFF000000u | (mix(kInk.r, kPaper.r) << 16) | (mix(kInk.g, kPaper.g) << 8) |
                 mix(kInk.b, kPaper.b);
      }
    }
    SDL_UnlockTexture(texture_);
  }

  // The audio device is opened at the first beep. Where no real device opens
  // the dummy driver takes the tone, so a beep never fails.
  bool open_audio() {
    if (audio_tried_) return audio_ != 0;
    audio_tried_ = true;
    SDL_AudioSpec want{};
    want.freq = kBeepRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    {
      QuietStderr quiet;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
      if (audio_ == 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
          audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
          if (audio_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
      }
    }
    if (audio_ == 0) return false;
    make_tone();
    SDL_PauseAudioDevice(audio_, 0);
    return true;
  }

  void make_tone() {
    const int count = kBeepRate * kBeepMs / 1000;
    const int edge = kBeepRate / 200;  // 5 ms in and out, against clicks
    const int half_period = kBeepRate / (2 * kBeepHz);
    tone_.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      float level = 6000.0f;
      if (i < edge) level = level * static_cast<float>(i) / static_cast<float>(edge);
      if (count - i < edge) level = level * static_cast<float>(count - i) / static_cast<float>(edge);
      float sign = (i / half_period) % 2 == 0 ? 1.0f : -1.0f;
      tone_[static_cast<std::size_t>(i)] = static_cast<Sint16>(std::lround(sign * level));
    }
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  bool presented_ = false;
  std::uint64_t presented_revision_ = 0;
  std::deque<int> keys_;
  bool drop_text_ = false;
  int closes_ = 0;
  Uint32 sign_until_ = 0;  // when the title comes back; 0 while it is there
  bool audio_tried_ = false;
  SDL_AudioDeviceID audio_ = 0;
  std::vector<Sint16> tone_;
};

// The window, its renderer and SDL itself, or what went wrong.
struct WindowParts {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::string problem;
};

WindowParts open_window() {
  WindowParts parts;
  // Closing the window is a request the program answers; SDL must not turn
  // it into a second, separate quit event.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The software renderer's picture goes to the window through the display
  // server's own framebuffer, not through a GL texture SDL would make for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  install_x_error_handler();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    parts.problem = std::string("cannot open a window: ") + SDL_GetError();
    return parts;
  }
  // Without a real display SDL falls back on drivers that show nothing and
  // take no keys: a run there would wait for ever.
  std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    parts.problem = "cannot open a window: no graphical display";
    SDL_Quit();
    return parts;
  }
  parts.window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kDefaultWidth, kDefaultHeight,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!parts.window) {
    parts.problem = std::string("cannot open a window: ") + SDL_GetError();
    SDL_Quit();
    return parts;
  }
  SDL_SetWindowMinimumSize(parts.window, Display::kWidth / 2, Display::kPictureHeight / 2);
  // Software: a two-colour picture needs no GPU, and the accelerated drivers
  // load their shader compilers for it (tens of MiB).
  parts.renderer = SDL_CreateRenderer(parts.window, -1, SDL_RENDERER_SOFTWARE);
  if (!parts.renderer) {
    parts.problem = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(parts.window);
    parts.window = nullptr;
    SDL_Quit();
  }
  return parts;
}

}  // namespace

static std::unique_ptr<Platform> open_backend() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!(x11 && *x11) && !(wayland && *wayland) && !(chosen && *chosen)) {
    std::fprintf(stderr, "volirex: cannot open a window: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
    return nullptr;
  }
  WindowParts parts;
  {
    QuietStderr quiet;
    parts = open_window();
  }
  if (!parts.window) {
    std::fprintf(stderr, "volirex: %s\n", parts.problem.c_str());
    return nullptr;
  }
  SDL_StartTextInput();
  return std::make_unique<WindowPlatform>(parts.window, parts.renderer);
}

}  // namespace vx

extern "C" vx::Platform* volirex_backend_platform() { return vx::open_backend().release(); }
