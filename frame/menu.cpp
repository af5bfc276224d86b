#include "frame/menu.h"

#include <cctype>

#include "console/choice.h"
#include "console/fields.h"
#include "console/language.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "frame/data_files.h"
#include "frame/error_handler.h"
#include "model/polar.h"
#include "platform/cp437.h"

namespace vx {

namespace {

// The item of this program's menu for a key, or null for a key it lacks.
const MenuItem* find_item(const Session& s, char key) {
  // The first match wins, so a letter entered twice in the table would only reach its first item.
  for (const MenuItem& item : s.menu)
    if (item.key == key) return &item;
  return nullptr;
}

}  // namespace

Writer writer_of(const Session& s) {
  switch (s.program) {
    case ProgramId::voli40: return Writer::voli40;
    case ProgramId::voli41: return Writer::voli41;
    case ProgramId::voli42: return Writer::voli42;
  }
  // Reached only if program holds a value outside the enum.
  return Writer::voli41;
}

Step start_up(Session& s) {
  FlightData& d = s.data;
  set_defaults(d);
  s.display().clear();
  // The handler is the program loop's; operationName is still empty, so a
  // disk error here reads "ERREUR DISQUE " with nothing after it.
  read_working_file(s.files(), d, kWorkFileName);
  // The air is the run's choice, as the units are: no file carries it.
  d.air = air_in_force();
  d.operationName = tr(" menu");
  if (d.menuKey == kEscapeKey) return go(show_menu);
  return go(dispatch_key);
}

Step show_menu(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  const bool v42 = s.is_voli42();
  d.operationName = tr(" menu");
  // Raised before the searches below, which can fail. A failure skips the reset further down, so
  // the handler still finds the flag set.
  s.drawingMenu = true;
  screen.clear();

  screen.print_at(1, 1, tr("                           VOLIREX ") + format_fixed(3.0f, 1.0f, d.versionNumber));
  if (!d.dataFileName.empty()) screen.print_at(2, 1, (v42 ? tr("  fichier : ") : tr("  fichier  ")) + d.dataFileName);
  screen.print_at(4, 1, tr("Aile ") + (v42 ? trim_right(d.wingName) + "." : d.wingName));

  // This search has to precede the row that prints ldMax and ldMaxSpeed. The file reader has
  // already tried it, and the sink search, on a copy of the data.
  find_best_glide(d, 0.0f, 0.0f);
  screen.print_at(5, 1, tr("        L/D max = ") + format_fixed(5.0f, 2.0f, d.ldMax) + " @ ");
  display_quantity(screen, Quantity::speed, d.ldMaxSpeed);
  screen.print(unit_text(Quantity::speed));

  float minimum = find_min_sink(d);
  screen.print_at(6, 1, tr("        taux de chute minimum = ") + format_quantity(Quantity::climb, 7.0f, 2.0f, minimum) + unit_text(Quantity::climb) + " @ ");
  display_quantity(screen, Quantity::speed, d.minSinkSpeed);
  screen.print(unit_text(Quantity::speed));

  screen.print_at(7, 1, tr("Max. Vne ") + format_quantity_value(Quantity::speed, 2.0f, 0.0f, d.vne) + unit_text(Quantity::speed) + (v42 ? "." : ""));
  screen.print_at(8, 1, tr("Charge ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.load) + (v42 ? (unit_text(Quantity::mass) + ".") : unit_text(Quantity::mass)));
  screen.print_at(9, 1, tr("Ballast ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.ballast) + unit_text(Quantity::mass));
  screen.print_at(11, 1, tr("     ANALYSE"));
  screen.print_at(12, 1, v42 ? tr("Donnees.") : tr("Donnees"));
  screen.print_at(13, 1, v42 ? tr("Trace Polaire.") : tr("Trace Polaire"));
  screen.print_at(14, 1, v42 ? tr("Volirex.") : tr("Volirex"));
  screen.print_at(16, 1, tr("     VOL THERMIQUE   ( dauphin )"));
  screen.print_at(17, 1, tr("Vitesse de croisiere"));
  screen.print_at(18, 1, v42 ? tr("O MacCready.") : tr("O MacCready"));
  screen.print_at(19, 1, v42 ? tr("X-C distance") : tr("X-C distance."));
  screen.print_at(20, 1, v42 ? tr("Parcours, course au but") : tr("Parcours, course au but."));
  std::string save = tr("Sauvegarder");
  // The file reader accepts only 0 and 1 for this flag, so the exact comparison holds for loaded
  // data.
  if (d.changedFlag == 1.0f) save += v42 ? tr(" les changements.") : tr(" les changements");
  else if (v42) save += ".";
  screen.print_at(22, 1, save);
  screen.print_at(23, 1, v42 ? tr("Recuperer.") : tr("Recuperer"));
  screen.print_at(24, 1, tr("Quitter"));

  std::string prompt = tr(kPromptChooseLine);
  show_status(screen, prompt);
  // Lowered before the wait: from here on a failure is no longer one of drawing, and the menu can
  // be shown again.
  s.drawingMenu = false;
  wait_key(s.platform, d);
  return go(dispatch_key);
}

// Esc and "q" are tested before the table, so an item under either would never be reached. Only a
// wrong key goes round the loop again.
Step dispatch_key(Session& s) {
  FlightData& d = s.data;
  for (;;) {
    const char key = first_menu_key(d);
    if (d.menuKey == kEscapeKey) return go(show_title_screen);
    if (key == 'q') return go(quit_program);
    if (const MenuItem* item = find_item(s, key)) {
      // The ring's mode goes into the working file too, for the other program.
      if (key == 'o') d.screenMode = "o";
      // This must precede the changes to menuKey below. For "p" without a screen here, the file
      // then carries "p" and the other program opens its course summary; after the change it would
      // carry "b", the ballast key.
      if (!item->screen) return go(hand_over);
      // What each screen reads of menuKey and screenMode on its way in.
      if (key == 'p') {
        d.menuKey = "b";
        d.screenMode = "b";
      } else if (key == 'x') {
        d.menuKey = "g";
        d.screenMode = "x";
      } else if (key == 'v') {
        d.screenMode = "m";
      }
      return go(item->screen);
    }
    // A wrong key costs a beep; the menu stays as it is.
    s.platform.beep();
    wait_key(s.platform, d);
  }
}

// The wing prompts take their input over the value on the menu row.
Step menu_ballast(Session& s) {
  enter_ballast(s.platform, s.data, 9.0f, 9.0f);
  // The whole menu is drawn again, so the glide and sink figures are searched anew with the
  // current ballast.
  return go(show_menu);
}

Step menu_wing_name(Session& s) {
  enter_wing_name(s.platform, s.data);
  return go(show_menu);
}

Step menu_load(Session& s) {
  enter_load(s.platform, s.data);
  return go(show_menu);
}

Step menu_vne(Session& s) {
  // A failure or close request thrown during the entry skips the return below, and the loop picks
  // the next screen.
  enter_vne(s.platform, s.data);
  return go(show_menu);
}

Step hand_over(Session& s) {
  std::string message = tr(kMsgOneMoment);
  show_status(s.display(), message);
  std::string name;  // empty: the working file, dataFileName left alone
  // Written before the Step is returned, since the next program starts from this file; if the
  // write fails, no hand-over takes place. changedFlag goes along, so the other program still
  // knows of unsaved changes. voli41 stores "A:AILE.VLX" as "AILE.VLX", voli42 the name as it is.
  write_working_file(s.files(), s.data, name, writer_of(s), Durability::whole);
  return Step{nullptr, s.is_voli42() ? "voli41" : "voli42", false};
}

Step show_title_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(3, 28);
  screen.print(tr("V O L I R E X    "));
  display_number(screen, d.versionNumber, Separator::LineEnd);
  write_title_text(screen);
  screen.locate(25, 1);
  screen.print(tr("     taper une touche pour continuer ..."));
  wait_key(s.platform, d);
  // The key only ends the wait: show_menu waits for a new one before anything is dispatched.
  return go(show_menu);
}

// Does not clear the screen; the caller does that first and fills the rows around the text.
void write_title_text(Display& screen) {
  screen.print_at(5, 1, tr(kAuthorLine));
  screen.print_at(6, 1, tr(kContactLine));
  screen.print_at(9, 1, tr("  Logi-CIEL de strategie de vol accroche en deltaplane"));
  screen.new_line();
  screen.print(tr("            selon la polaire des ailes."));
  screen.locate(13, 10);
  screen.print(tr("   Protocole"));
  // Two line ends from row 13 put the first rule on row 15, so the eight lines end on row 22.
  screen.new_line();
  screen.new_line();
  const std::string kLines[] = {
      tr("  En tapant le caractere de la premiere colonne d'une ligne,"),
      tr("    on peut selectionner un menu ou inscrire de nouvelles donnees."),
      tr(" Un signal sonore se fait entendre si une touche ou une inscription est invalide"),
      tr("  Taper la touche <Enter> pour terminer une inscription."),
      tr("  En tapant la touche <Esc> ,on peut abandonner une procedure et revenir au menu"),
      tr("   precedent."),
      tr("  Taper <shift><PrtSc> pour imprimer un graphique."),
      tr("  La derniere ligne de l'ecran precise l'operation en cours."),
  };
  for (const std::string& line : kLines) {
    screen.print(line);
    screen.new_line();
  }
}

Step quit_program(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  screen.clear();
  if (d.changedFlag != 0.0f) {
    std::string question = tr("Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?");
    show_status(screen, question);
    wait_key(s.platform, d);
    if (d.menuKey != "n") {
      if (current_file_takes_no_save(s)) {
        // The next start rewrites the working file, and the library is
        // read-only: the save asks for a name as "s" does. Esc there
        // abandons the quit as well.
        if (!save_under_a_name(s)) return go(show_menu);
      } else {
        write_working_file(s.files(), d, d.dataFileName, writer_of(s));
        d.changedFlag = 0.0f;
      }
    }
  }
  screen.clear();
  s.platform.beep();
  std::string question = s.is_voli42() ? tr("VOULEZ-VOUS QUITTER VOLIREX POUR DOS ( o/N ) ?")
                                       : tr(" Voulez-vous QUITTER  VOLIREX  pour DOS ( o/N ) ?");
  show_status(screen, question);
  // Not lower-cased: only a lower-case yes quits.
  if (answers_yes(s.platform.read_key())) return Step{nullptr, "", true};
  return go(show_menu);
}

}  // namespace vx
