#include "frame/registry.h"

int main() { return vx::program_main(vx::volirex_programs(), "voli41"); }
