// voli41 whose data hold a NaN sink, put there behind the reader's back:
// every drawing of the menu fails in its best-glide search (6).

#include <limits>

#include "frame/menu.h"
#include "frame/registry.h"

namespace {

class BrokenMenu : public vx::Program {
 public:
  explicit BrokenMenu(vx::Platform& platform) : session_(platform, vx::ProgramId::voli41) {}
  vx::ProgramExit run() override {
    vx::set_defaults(session_.data);
    session_.data.sinkTable[10] = std::numeric_limits<float>::quiet_NaN();
    session_.data.changedFlag = 1.0f;
    session_.data.operationName = " menu";
    return vx::run_screens(session_, vx::show_menu);
  }

 private:
  vx::Session session_;
};

}  // namespace

int main() {
  vx::ProgramRegistry programs = vx::volirex_programs();
  programs["voli41"] = [](vx::Platform& platform) { return std::make_unique<BrokenMenu>(platform); };
  return vx::program_main(programs, "voli41");
}
