#pragma once
// The pilot's data files: the save and recovery screens of voli41. A data
// file has the layout of the working file and goes through the same writer
// and reader; these screens choose the name, protect existing files and
// unsaved changes, and keep dataFileName and changedFlag up to date.

#include "frame/session.h"

namespace vx {

// "s" on the menu: asks for a name (Enter keeps the current one), asks before
// replacing another file, writes, and ends on the menu.
Step save_data_file(Session& s);

// The save screen itself, for the menu's "s" and for every other save the
// pilot asks for: a name typed, never the working file while there are
// changes (it is rewritten at every start and hand-over). True when it wrote;
// false on Esc, nothing to write, or a refused overwrite.
bool save_under_a_name(Session& s);

// Whether the changes cannot go back into the current file: the working file
// (rewritten at every start and hand-over) or a wing of the read-only
// library. The save offered then asks for a name.
bool current_file_takes_no_save(Session& s);

// "r" on the menu: offers to save the changes first, asks for a name (a
// drive or directory alone lists its data files), reads, ends on the menu.
Step recover_data_file(Session& s);

}  // namespace vx
