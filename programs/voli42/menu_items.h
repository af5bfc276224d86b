#pragma once
#include "frame/session.h"

namespace vx {

// The letters of voli42's menu.
MenuTable voli42_menu();

}  // namespace vx
