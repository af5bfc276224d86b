#pragma once
// Every text of the cockpit card, in one place, in the language in force
// (the catalogue, keyed by the French text). The units' names follow the
// card's units: the card's own short forms for the wing makers' units, the
// symbols of the others.

#include <string>

#include "console/language.h"
#include "console/units.h"
#include "model/drift.h"
#include "platform/cp437.h"

namespace vx {

struct CardTexts {
  std::string fileTitle;     // the PDF's and SVG's title
  std::string heading;       // before the wing's name
  std::string load;          // "charge 200 lb."
  std::string ballast;
  std::string made;          // before the date
  std::string reserve;
  std::string speedTitle;    // the speed between thermals
  std::string finalTitle;    // a final-glide block's, "%s" its wind
  std::string setting;       // the settings' row
  std::string speed;         // a speed's row
  std::string stillAir;      // no wind
  std::string headwind;      // "%s" the wind with its unit
  std::string tailwind;
  std::string glideRatio;    // the glide ratio's row
  std::string none;          // no speed, no glide
  std::string cutNote;       // under the card, on the page
  std::string air;           // how the air between thermals is taken
  // With the air chosen: its name before the offset ("Air ISA+18 F"),
  // where the rows of speeds stand ("%s" the altitude unit), and under the
  // card where the final glides end ("%s" the takeoff's elevation).
  std::string airName;
  std::string heights;
  std::string finalGoal;
};

// UTF-8 of a catalogue text (code page 437 both ways).
inline std::string card_text(const std::string& shown) { return cp437_to_utf8(shown); }

inline CardTexts card_texts() {
  return {
      card_text(tr("Carte de vol")),
      "VOLIREX",
      card_text(tr("charge")),
      card_text(tr("ballast")),
      card_text(tr("faite le")),
      card_text(tr(cp437("réserve"))),
      card_text(tr("VITESSE A VOLER")),
      card_text(tr("FINALE %s : altitude sur le but")),
      "MC",
      "V",
      card_text(tr("vent nul")),
      card_text(tr("vent %s de face")),
      card_text(tr("vent %s de dos")),
      card_text(tr("finesse/sol")),
      "-",
      card_text(tr(cp437("Découper sur le trait fin ; la réserve est comprise dans les altitudes."))),
      // The settings are net climbs, what the vario shows in a thermal: the
      // air's lift less the minimum sink; the thermals drift with the air.
      card_text(tr(cp437("MC : montée nette ; les thermiques dérivent avec l'air, calme entre eux")) +
                (drift() == Drift::climb ? tr(cp437(" ; dérive selon la montée")) : std::string())),
      card_text(tr("Air ISA")),
      card_text(tr(cp437(" ; V à l'altitude en %s sur la mer"))),
      card_text(tr(cp437("Dans l'air : les finales vont à un but au niveau du décollage (%s)."))),
  };
}

// A unit's name on the card ("pi./min.", "km/h").
inline std::string card_unit(Unit u) {
  switch (u) {
    case Unit::fpm: return card_text(tr("pi./min."));
    case Unit::feet: return card_text(tr("pi."));
    case Unit::lb: return card_text(tr("lb."));
    default: return unit_symbol(u);
  }
}

}  // namespace vx
