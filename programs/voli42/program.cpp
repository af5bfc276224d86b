#include "frame/menu.h"
#include "frame/registry.h"

namespace vx {

namespace {

class Main : public Program {
 public:
  explicit Main(Platform& platform) : session_(platform, ProgramId::voli42) {}
  ProgramExit run() override { return run_screens(session_, start_up); }

 private:
  Session session_;
};

}  // namespace

std::unique_ptr<Program> make_voli42(Platform& platform) { return std::make_unique<Main>(platform); }

}  // namespace vx
