#include "frame/registry.h"

namespace vx {

namespace {

// For now an empty screen that ends on a key.
class Placeholder : public Program {
 public:
  explicit Placeholder(Platform& platform) : platform_(platform) {}
  ProgramExit run() override {
    platform_.display().clear();
    platform_.read_key();
    return {};
  }

 private:
  Platform& platform_;
};

}  // namespace

std::unique_ptr<Program> make_voli40(Platform& platform) { return std::make_unique<Placeholder>(platform); }

}  // namespace vx
