#pragma once
#include "frame/session.h"
#include "platform/program.h"

namespace vx {

std::unique_ptr<Program> make_voli40(Platform& platform);
std::unique_ptr<Program> make_voli41(Platform& platform);
std::unique_ptr<Program> make_voli42(Platform& platform);

// voli41 or voli42.
std::unique_ptr<Program> make_main_program(Platform& platform, ProgramId id, MenuTable menu);

// A program's maker that first takes the folder's session lock, or makes
// the program that says another session works there.
ProgramFactory one_session_per_folder(const std::string& name, ProgramFactory make);

// The three programs of the system, by name.
ProgramRegistry volirex_programs();

}  // namespace vx
