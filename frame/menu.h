#pragma once
// The menu of voli41 and voli42, its dispatch, the hand-over to the other
// program, the title screen and the quit sequence.

#include "console/language.h"
#include "frame/session.h"
#include "frame/working_file.h"

namespace vx {

Step show_menu(Session& s);
Step dispatch_key(Session& s);  // acts on menuKey
Step hand_over(Session& s);     // to the other program, with menuKey
Step show_title_screen(Session& s);
Step quit_program(Session& s);

// The start-up of voli41 and voli42: defaults, the working file, then the
// menu or at once the item the other program handed over.
Step start_up(Session& s);

// Rows 5 to 22 of the title screen, the same in every program.
void write_title_text(Display& screen);
inline const std::string kAuthorLine = N_("  Conception et programmation : l'equipe VOLIREX");
inline const std::string kContactLine = N_("  Remarques et questions : aupres de l'equipe VOLIREX");

Writer writer_of(const Session& s);

// The wing prompts of the menu, each over its value on the menu row.
Step menu_ballast(Session& s);
Step menu_wing_name(Session& s);
Step menu_load(Session& s);
Step menu_vne(Session& s);

}  // namespace vx
