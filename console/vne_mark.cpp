#include "console/vne_mark.h"

#include <string>

#include "model/vne.h"

namespace vx {

namespace {
// The pilot sees that the speed is past the wing's limit.
const std::string kAboveVne = "  > Vne";
}  // namespace

void mark_above_vne(Display& screen, const FlightData& d, int row, float speed) {
  if (!above_vne(d, speed) || row < 1 || row > 24) return;
  const std::size_t end = trim_right(screen.row_text(row)).size();
  if (end + kAboveVne.size() > 79) return;
  const int r = screen.cursor_row(), c = screen.cursor_column();
  screen.print_at(row, static_cast<int>(end) + 1, kAboveVne);
  screen.locate(r, c);
}

}  // namespace vx
