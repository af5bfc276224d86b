// Two small programs on the platform for the end-to-end tests of the
// headless contract and of the hand-over: each keeps a counter in memory,
// can write it to a file, echoes the keys it reads and hands over to the other.

#include <string>

#include "platform/failure.h"
#include "platform/program.h"

namespace {

class Demo : public vx::Program {
 public:
  Demo(vx::Platform& platform, std::string name, std::string peer)
      : platform_(platform), name_(std::move(name)), peer_(std::move(peer)) {}

  vx::ProgramExit run() override {
    draw();
    for (;;) {
      int key = platform_.read_key();
      switch (key) {
        case '+': ++counter_; draw(); break;
        case 'w': {
          std::string text = std::to_string(counter_);
          platform_.files().write("DEMO.TXT", std::vector<std::uint8_t>(text.begin(), text.end()));
          draw();
          break;
        }
        case 'h': return {peer_, 0};
        case 'q': return {};
        case 'b': platform_.beep(); break;
        case 'l': {  // a long line: wraps at column 80
          platform_.display().locate(10, 75);
          platform_.display().print("0123456789");
          break;
        }
        default: {
          vx::Display& d = platform_.display();
          d.locate(5, 1);
          std::string echo = "touche " + std::to_string(key) + " ";
          d.print(echo);
          if (key >= 32) d.print(std::string(1, static_cast<char>(key)));
          d.print("   ");
        }
      }
    }
  }

 private:
  void draw() {
    vx::Display& d = platform_.display();
    d.clear();
    d.locate(1, 1);
    d.print(name_);
    d.locate(2, 1);
    d.print("compteur " + std::to_string(counter_));
    d.locate(3, 1);
    std::string stored = "-";
    if (platform_.files().exists("demo.txt")) {
      auto bytes = platform_.files().read("demo.txt");
      stored.assign(bytes.begin(), bytes.end());
    }
    d.print("fichier " + stored);
    d.locate(25, 1);
    d.print("\x90t\x82");  // code page 437: É t é
    d.set_window(0.0f, 0.0f, 100.0f, 100.0f);
    d.line(0.0f, 0.0f, 100.0f, 100.0f, 0x1111);
    d.pset(50.0f, 50.0f);
    d.ellipse(50.0f, 50.0f, 10.0f, 0.7f);
    d.line(-1e20f, 26.0f, 1e20f, -205.0f);
  }

  vx::Platform& platform_;
  std::string name_, peer_;
  int counter_ = 0;
};

}  // namespace

int main() {
  vx::ProgramRegistry registry;
  registry["demo-a"] = [](vx::Platform& p) { return std::make_unique<Demo>(p, "DEMO A", "demo-b"); };
  registry["demo-b"] = [](vx::Platform& p) { return std::make_unique<Demo>(p, "DEMO B", "demo-a"); };
  return vx::program_main(registry, "demo-a");
}
