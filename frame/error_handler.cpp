#include "frame/error_handler.h"

#include <cctype>

#include "console/fields.h"
#include "console/language.h"
#include "console/units.h"
#include "console/number_format.h"
#include "frame/menu.h"
#include "platform/cp437.h"

namespace vx {

namespace {

constexpr int kMissingFile = 53;

// Writes row 24 of a disk error and gives the status line's message. In
// another language than French a missing file is named as such, not as a
// fault of the disk. Out of line: the handler waits for a key, and in the
// page every line of a function that waits costs more.
// The file is the recovery's (cleared: it names this failure only).
[[gnu::noinline]] std::string disk_report(Display& screen, int number, std::string& failureFile, FlightData& d) {
  std::string file;
  file.swap(failureFile);
  screen.locate(24, 1);
  if (number == kMissingFile && !file.empty() && language() != "fr") {
    for (char& c : file) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    screen.print(tr("Fichier introuvable : ") + file);
    return tr(kMsgPressKey);
  }
  screen.print(tr("ERREUR DISQUE ") + d.operationName);
  return disk_message(number, d.versionNumber) + tr(kMsgPressKey);
}

}  // namespace

// The disk group has no upper bound: 53 and 200 both land there. Below 52 only 5, 24, 25 and 27
// are singled out, so 11, for instance, is "other".
FailureGroup failure_group(int number) {
  if (number == 24 || number == 25 || number == 27) return FailureGroup::printer;
  if (number >= 52) return FailureGroup::disk;
  if (number == 5) return FailureGroup::illegal_call;
  return FailureGroup::other;
}

std::string disk_message(int number, float& versionNumber) {
  switch (number) {
    case 55: return tr("fichier INCOMPATIBLE pour VOLIREX  ") + format_fixed(5.0f, 2.0f, versionNumber);
    case 52:
    case 64: return tr("nom de fichier invalide. ");
    case 53: return tr("FICHIER INTROUVABLE. ");
    case 61: return tr("DISQUE PLEIN. ");
    case 70:
    case 71: return tr("DISQUE NON PRET. ");
    case 68:
    case 75:
    case 76: return tr("CHEMIN INVALIDE. ");
    case 54:
    case 57: return tr(cp437("MÉDIUM DÉFECTUEUX. "));
    // Needed because failure_group sends every number from 52 up here, including those without a
    // text of their own, such as 58.
    default: return tr("ERREUR DISQUE...");
  }
}

std::string file_failure_words(int number) {
  switch (number) {
    case 52:
    case 64: return tr("Nom de fichier invalide");
    case 53: return tr("Fichier introuvable");
    case 55: return tr("Pas un fichier de VOLIREX, ou d'une version plus ancienne");
    case 61: return tr("Disque plein");
    case 62: return tr("Fichier trop court");
    case 70: return tr("Acces refuse");
    case 71: return tr("Disque non pret");
    case 75: return tr("Pas un fichier ordinaire");
    case 68:
    case 76: return tr("Chemin introuvable");
    case 54:
    case 57: return tr("Erreur de lecture ou d'ecriture");
    default: return tr("Erreur disque") + " " + std::to_string(number);
  }
}

Step handle_error(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  const int number = s.failureNumber;
  s.platform.beep();
  switch (failure_group(number)) {
    case FailureGroup::printer: {
      // Nothing in the system prints, so there is never an output to try
      // again: after the pilot's key, the menu.
      std::string message = tr(cp437("IMPRIMANTE NON PRETE. Installer et taper une touche pour réessayer, sinon <Esc>"));
      show_status(screen, message);
      wait_key(s.platform, d);
      if (d.menuKey != kEscapeKey) {
        std::string printing = tr(" IMPRESSION en COURS ...         <Esc>");
        show_status(screen, printing);
      }
      break;
    }
    case FailureGroup::disk: {
      std::string message = disk_report(screen, number, s.failureFile, d);
      show_status(screen, message);
      wait_key(s.platform, d);
      break;
    }
    case FailureGroup::illegal_call: {
      std::string message = tr("COMMAND.COM inaccessible. ") + tr(kMsgPressKey);
      show_status(screen, message);
      wait_key(s.platform, d);
      break;
    }
    case FailureGroup::other: {
      screen.clear();
      screen.print(tr("   volirex "));
      display_number(screen, d.versionNumber, Separator::LineEnd);
      screen.new_line();
      screen.new_line();
      screen.print(tr(cp437(" LACUNE ou DONNÉES BASCULÉES!")));
      screen.new_line();
      screen.print(tr(cp437("   Vérifier et corriger les inscriptions ou utiliser les archives.")));
      screen.new_line();
      screen.new_line();
      screen.print("# ");
      display_number(screen, static_cast<float>(number), Separator::LineEnd);
      screen.new_line();
      screen.print(d.operationName);
      screen.new_line();
      screen.new_line();
      screen.print(tr(" noter ou taper <Prt Sc> pour imprimer ce message"));
      std::string message = tr(kMsgPressKey);
      show_status(screen, message);
      wait_key(s.platform, d);
      break;
    }
  }
  if (s.drawingMenu) {
    // The menu itself failed: it would fail again. The quit sequence still
    // offers to save, and to stay.
    s.drawingMenu = false;
    return go(quit_program);
  }
  return go(show_menu);
}

}  // namespace vx
