#pragma once
// The one error handler of voli41 and voli42: it explains a failure in
// French, waits for a key and leads to the menu.

#include <string>

#include "frame/session.h"

namespace vx {

enum class FailureGroup { printer, disk, illegal_call, other };

FailureGroup failure_group(int number);

// The status-line message of a disk failure, before "  taper une touche
// pour continuer". 55 names the version, written with format_fixed(5, 2).
std::string disk_message(int number, float& versionNumber);

// A file failure in a few words, in the language of the screens ("File not
// found"), for the start-up's report of a file it cannot use when the pilot
// has chosen a language: the French screens keep disk_message.
std::string file_failure_words(int number);

// Reports s.failureNumber and goes to the menu, or to the quit sequence when
// the menu failed while it was drawn.
Step handle_error(Session& s);

}  // namespace vx
