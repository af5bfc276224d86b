#include "frame/menu.h"

#include <cctype>

#include "console/fields.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "frame/data_files.h"
#include "frame/error_handler.h"
#include "model/polar.h"
#include "platform/cp437.h"

namespace vx {

namespace {

// Writes a row from column 1.
void put_row(Display& d, int row, const std::string& text) {
  d.locate(row, 1);
  d.print(text);
}

// The item of this program's menu for a key, or null for a key it lacks.
const MenuItem* find_item(const Session& s, char key) {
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
  return Writer::voli41;
}

Step start_up(Session& s) {
  FlightData& d = s.data;
  set_defaults(d);
  s.display().clear();
  // The handler is the program loop's; operationName is still empty, so a
  // disk error here reads "ERREUR DISQUE " with nothing after it.
  read_working_file(s.files(), d, kWorkFileName);
  d.operationName = " menu";
  if (d.menuKey == kEscapeKey) return go(show_menu);
  return go(dispatch_key);
}

Step show_menu(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  const bool v42 = s.is_voli42();
  d.operationName = " menu";
  s.drawingMenu = true;
  screen.clear();

  put_row(screen, 1, "                           VOLIREX " + format_fixed(3.0f, 1.0f, d.versionNumber));
  if (!d.dataFileName.empty()) put_row(screen, 2, (v42 ? "  fichier : " : "  fichier  ") + d.dataFileName);
  put_row(screen, 4, "Aile " + (v42 ? trim_right(d.wingName) + "." : d.wingName));

  find_best_glide(d, 0.0f, 0.0f);
  put_row(screen, 5, "        L/D max = " + format_fixed(5.0f, 2.0f, d.ldMax) + " @ ");
  display_number(screen, d.ldMaxSpeed);
  screen.print(kUnitMph);

  float minimum = find_min_sink(d);
  put_row(screen, 6, "        taux de chute minimum = " + format_fixed(7.0f, 2.0f, minimum) + kUnitFpm + " @ ");
  display_number(screen, d.minSinkSpeed);
  screen.print(kUnitMph);

  put_row(screen, 7, "Max. Vne " + format_fixed_value(2.0f, 0.0f, d.vne) + kUnitMph + (v42 ? "." : ""));
  put_row(screen, 8, "Charge " + format_fixed_value(3.0f, 0.0f, d.load) + (v42 ? " lb." : " lb"));
  put_row(screen, 9, "Ballast " + format_fixed_value(3.0f, 0.0f, d.ballast) + " lb");
  put_row(screen, 11, "     ANALYSE");
  put_row(screen, 12, v42 ? "Donnees." : "Donnees");
  put_row(screen, 13, v42 ? "Trace Polaire." : "Trace Polaire");
  put_row(screen, 14, v42 ? "Volirex." : "Volirex");
  put_row(screen, 16, "     VOL THERMIQUE   ( dauphin )");
  put_row(screen, 17, "Vitesse de croisiere");
  put_row(screen, 18, v42 ? "O MacCready." : "O MacCready");
  put_row(screen, 19, v42 ? "X-C distance" : "X-C distance.");
  put_row(screen, 20, v42 ? "Parcours, course au but" : "Parcours, course au but.");
  std::string save = "Sauvegarder";
  if (d.changedFlag == 1.0f) save += v42 ? " les changements." : " les changements";
  else if (v42) save += ".";
  put_row(screen, 22, save);
  put_row(screen, 23, v42 ? "Recuperer." : "Recuperer");
  put_row(screen, 24, "Quitter");

  std::string prompt = kPromptChooseLine;
  show_status(screen, prompt);
  s.drawingMenu = false;
  wait_key(s.platform, d);
  return go(dispatch_key);
}

Step dispatch_key(Session& s) {
  FlightData& d = s.data;
  for (;;) {
    const char key = d.menuKey.empty() ? '\0' : d.menuKey[0];
    if (d.menuKey == kEscapeKey) return go(show_title_screen);
    if (key == 'q') return go(quit_program);
    if (const MenuItem* item = find_item(s, key)) {
      // The ring's mode goes into the working file too, for the other program.
      if (key == 'o') d.screenMode = "o";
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
  enter_vne(s.platform, s.data);
  return go(show_menu);
}

Step hand_over(Session& s) {
  std::string message = kMsgOneMoment;
  show_status(s.display(), message);
  std::string name;  // empty: the working file, dataFileName left alone
  write_working_file(s.files(), s.data, name, writer_of(s), Durability::whole);
  return Step{nullptr, s.is_voli42() ? "voli41" : "voli42", false};
}

Step show_title_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(3, 28);
  screen.print("V O L I R E X    ");
  display_number(screen, d.versionNumber, Separator::LineEnd);
  write_title_text(screen);
  screen.locate(25, 1);
  screen.print("     taper une touche pour continuer ...");
  wait_key(s.platform, d);
  return go(show_menu);
}

void write_title_text(Display& screen) {
  put_row(screen, 5, kAuthorLine);
  put_row(screen, 6, kContactLine);
  put_row(screen, 9, "  Logi-CIEL de strategie de vol accroche en deltaplane");
  screen.new_line();
  screen.print("            selon la polaire des ailes.");
  screen.locate(13, 10);
  screen.print("   Protocole");
  screen.new_line();
  screen.new_line();
  static const char* const kLines[] = {
      "  En tapant le caractere de la premiere colonne d'une ligne,",
      "    on peut selectionner un menu ou inscrire de nouvelles donnees.",
      " Un signal sonore se fait entendre si une touche ou une inscription est invalide",
      "  Taper la touche <Enter> pour terminer une inscription.",
      "  En tapant la touche <Esc> ,on peut abandonner une procedure et revenir au menu",
      "   precedent.",
      "  Taper <shift><PrtSc> pour imprimer un graphique.",
      "  La derniere ligne de l'ecran precise l'operation en cours.",
  };
  for (const char* line : kLines) {
    screen.print(line);
    screen.new_line();
  }
}

Step quit_program(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  screen.clear();
  if (d.changedFlag != 0.0f) {
    std::string question = "Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?";
    show_status(screen, question);
    wait_key(s.platform, d);
    if (d.menuKey != "n") {
      if (names_working_file(s.files(), d.dataFileName)) {
        // The next start rewrites the working file: the save asks for a
        // name as "s" does. Esc there abandons the quit as well.
        if (!save_under_a_name(s)) return go(show_menu);
      } else {
        write_working_file(s.files(), d, d.dataFileName, writer_of(s));
        d.changedFlag = 0.0f;
      }
    }
  }
  screen.clear();
  s.platform.beep();
  std::string question = s.is_voli42() ? "VOULEZ-VOUS QUITTER VOLIREX POUR DOS ( o/N ) ?"
                                       : " Voulez-vous QUITTER  VOLIREX  pour DOS ( o/N ) ?";
  show_status(screen, question);
  // Not lower-cased: only "o" quits.
  if (s.platform.read_key() == 'o') return Step{nullptr, "", true};
  return go(show_menu);
}

}  // namespace vx
