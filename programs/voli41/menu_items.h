#pragma once
#include "frame/session.h"

namespace vx {

// The letters of voli41's menu.
MenuTable voli41_menu();

}  // namespace vx
