#!/bin/sh
# Runs a window test program on a virtual X server of its own. Listing the
# tests needs no server. Without xvfb-run the tests fail, saying why.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "window tests: xvfb-run is not installed (scripts/setup installs it)" >&2
  exit 1
fi
# The sound driver is left to SDL's own choice so that the quiet fall-back is
# what runs; the window goes to the virtual X server.
unset SDL_AUDIODRIVER SDL_VIDEODRIVER WAYLAND_DISPLAY VOLIREX_DISPLAY
export LC_ALL=C.UTF-8
exec xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
