#include "frame/menu.h"
#include "frame/registry.h"

namespace vx {

namespace {

// voli41 and voli42: the start-up, then the menu and its items.
class MainProgram : public Program {
 public:
  MainProgram(Platform& platform, ProgramId id, MenuTable menu) : session_(platform, id, menu) {}
  ProgramExit run() override { return run_screens(session_, start_up); }

 private:
  Session session_;
};

}  // namespace

std::unique_ptr<Program> make_main_program(Platform& platform, ProgramId id, MenuTable menu) {
  return std::make_unique<MainProgram>(platform, id, menu);
}

}  // namespace vx
