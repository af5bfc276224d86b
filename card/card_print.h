#pragma once
// The cockpit card on a printed page: the card at its size (a cut line
// round it), the tables of compute_card inside, the check ruler and how to
// print beside it. Nothing here knows how the page is written.

#include <optional>
#include <string>
#include <vector>

#include "card/card.h"
#include "model/flight_data.h"
#include "platform/platform.h"
#include "print/page.h"

namespace vx {

struct CardPrint {
  Page page;
  double left = 0.0, top = 0.0, width = 0.0, height = 0.0;  // the card on the page, mm
  double textPoints = 0.0;        // the size of the figures
  double figureHeight = 0.0;      // mm, their ink
  // The card's lines in order: a note, or a row's name and its figures
  // after a space each.
  std::vector<std::string> rows;
};

// The day the card is made, "2026-12-25" in every language: today, or the
// day of SOURCE_DATE_EPOCH when it is set (for pages made again alike).
std::string card_date();

// The page for the card computed from the wing in d: the 100 x 150 card
// upright, the 60 x 90 across; figures in bold, at least 3 mm high, every
// other row shaded. Nothing, and why in `problem`, when the request's rows
// would need smaller figures.
std::optional<CardPrint> layout_card(const FlightData& d, const Card& card, Paper paper, const std::string& date,
                                     std::string& problem);

// What the screens and volirex-calc print: the card for d and the request,
// or the reason in `problem` (card_problem) and no page.
std::optional<CardPrint> card_page(const FlightData& d, const CardRequest& request, Paper paper,
                                   std::string& problem);

// What print-screen writes beside the picture while the ring's data table
// is shown: the card for d as the screen leaves it, on the machine's paper,
// as PDF and SVG (plain SVG in the browser). A card that cannot be made
// leaves the picture alone, with the reason for the status row; one that
// cannot be written is a failed print (a beep); without cairo, the picture
// alone.
Platform::PrintExtra card_print_offer(const FlightData& d);

}  // namespace vx
