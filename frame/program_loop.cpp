#include "frame/error_handler.h"
#include "frame/menu.h"
#include "platform/failure.h"

namespace vx {

ProgramExit run_screens(Session& session, ScreenFn first) {
  ScreenFn next = first;
  for (;;) {
    try {
      Step step = next(session);
      if (step.quit) return {};
      if (!step.hand_over_to.empty()) return {step.hand_over_to, 0};
      next = step.next ? step.next : show_menu;
    } catch (const Failure& failure) {
      session.failureNumber = failure.number();
      next = handle_error;
    } catch (const CloseRequested&) {
      // The window's close button: the quit sequence, which offers to save.
      next = quit_program;
    }
  }
}

}  // namespace vx
