#include "frame/registry.h"

#include <cstdio>

#include "console/fields.h"
#include "console/language.h"
#include "platform/failure.h"

namespace vx {

namespace {

const char* const kFolderTaken = N_(" VOLIREX travaille deja dans ce dossier : une session a la fois.");

// A start in a folder where another session runs: two sessions would take
// each other's working file at every hand-over. Says so and stops.
class FolderTaken : public Program {
 public:
  FolderTaken(Platform& platform, std::string name) : platform_(platform), name_(std::move(name)) {}
  ProgramExit run() override {
    const std::string text = tr(kFolderTaken);
    std::fprintf(stderr, "%s:%s\n", name_.c_str(), text.c_str());
    platform_.display().clear();
    show_status_value(platform_.display(), text);
    // The keys running out or the window closed end it the same way: the
    // run was refused, whatever stops the wait.
    try {
      platform_.read_key();
    } catch (const ProgramEnd&) {
    } catch (const CloseRequested&) {
    }
    return {"", 1};
  }

 private:
  Platform& platform_;
  std::string name_;
};

}  // namespace

// The folder's session lock is taken by the first program of a run and kept
// through its hand-overs.
ProgramFactory one_session_per_folder(const std::string& name, ProgramFactory make) {
  return [name, make](Platform& platform) -> std::unique_ptr<Program> {
    if (!hold_folder_session(platform.files(), kWorkFileName)) return std::make_unique<FolderTaken>(platform, name);
    return make(platform);
  };
}

ProgramRegistry volirex_programs() {
  return {{"voli40", one_session_per_folder("voli40", make_voli40)},
          {"voli41", one_session_per_folder("voli41", make_voli41)},
          {"voli42", one_session_per_folder("voli42", make_voli42)}};
}

}  // namespace vx
