#pragma once
// Every text of the cockpit card, in one place, so that the card can be
// given another language and other units by swapping this table alone. For
// now the screens' own: French, with the wing makers' units.

namespace vx {

struct CardTexts {
  const char* fileTitle;     // the PDF's and SVG's title
  const char* heading;       // before the wing's name
  const char* load;          // "charge 200 lb."
  const char* ballast;
  const char* made;          // before the date
  const char* reserve;
  const char* speedTitle;    // the speed-to-fly table
  const char* glideTitle;    // the final-glide tables
  const char* setting;       // the settings' row
  const char* stillAir;      // no wind
  const char* headwind;      // after the wind's strength
  const char* tailwind;
  const char* wind;          // before a wind's strength in a title
  const char* glideRatio;    // the glide ratio's row
  const char* none;          // no speed, no glide
  const char* cutNote;       // under the card, on the page
  const char* stillBetween;  // how the figures are made
  // Units of the data: speeds, climbs, altitudes, distances, loads.
  const char* speedUnit;
  const char* climbUnit;
  const char* altitudeUnit;
  const char* distanceUnit;
  const char* loadUnit;
};

inline const CardTexts& card_texts() {
  static const CardTexts french{
      "Carte de vol",
      "VOLIREX",
      "charge",
      "ballast",
      "faite le",
      "réserve",
      "VITESSE A VOLER",
      "FINALE : altitude sur le but",
      "MC",
      "vent nul",
      "de face",
      "de dos",
      "vent",
      "finesse/sol",
      "-",
      "Découper sur le trait fin ; la réserve est comprise dans les altitudes.",
      "air calme entre les thermiques",
      "mph",
      "pi./min.",
      "pi.",
      "mi",
      "lb.",
  };
  return french;
}

}  // namespace vx
