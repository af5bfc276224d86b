#include "frame/data_files.h"

#include <cctype>

#include "console/fields.h"
#include "console/language.h"
#include "console/number_format.h"
#include "frame/menu.h"
#include "frame/working_file.h"
#include "platform/failure.h"

namespace vx {

namespace {

const std::string kExtension = ".VLX";
const std::string kListPattern = "*.VLX";
constexpr int kFileNotFound = 53;

// A typed name as the screens use it: upper case (A-Z only, as the keys)
// without the spaces around it.
std::string typed_name(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A "." anywhere, a directory part included, means the name is complete.
void add_extension(std::string& name) {
  if (name.find('.') == std::string::npos) name += kExtension;
}

// The library's wings (drive L:) carry French names: the catalogue's in
// another language. Out of line, as the recovery waits for keys (each line
// of a function that waits costs the page more).
[[gnu::noinline]] void name_library_wing(const std::string& file, FlightData& d) {
  if (file.size() > 1 && file[1] == ':' && std::toupper(static_cast<unsigned char>(file[0])) == kLibraryDrive)
    d.wingName = pad_text(tr(trim_right(d.wingName)), 20);
}

// Whether the recovery's listing shows a file of this name: a drive or a
// directory alone (which became ".VLX") or a name beginning with "." makes
// a hidden file that no listing shows.
bool listed_name(const std::string& name) {
  const std::size_t cut = name.find_last_of(":\\/");
  const std::string last = cut == std::string::npos ? name : name.substr(cut + 1);
  return !last.empty() && last.front() != '.';
}

// Writes the data under dataFileName (an empty one becomes VLX.VLX) and
// clears the changes only once the file is written.
void write_current(Session& s) {
  write_working_file(s.files(), s.data, s.data.dataFileName, writer_of(s));
  s.data.changedFlag = 0.0f;
}

// The existence test of the save, with its own handler: a missing file is
// what a new save expects; any other failure is the general handler's.
bool data_file_exists(Session& s, const std::string& name) {
  try {
    s.files().check_readable(name);
  } catch (const Failure& failure) {
    if (failure.number() == kFileNotFound) return false;
    throw;
  }
  return true;
}

void recovery_title(Session& s) {
  Display& screen = s.display();
  screen.clear();
  screen.print_at(1, 1, tr(" VOLIREX ") + format_fixed(3.0f, 1.0f, s.data.versionNumber) +
                         tr("   RECUPERATION d'un fichier sur disque"));
}

// The recovery's page: title, and the name it replaces when there is one.
void recovery_page(Session& s) {
  recovery_title(s);
  if (!s.data.dataFileName.empty()) s.display().print_at(3, 1, tr("  c'etait ") + s.data.dataFileName);
}

}  // namespace

bool current_file_takes_no_save(Session& s) {
  return names_working_file(s.files(), s.data.dataFileName) || s.files().in_library(s.data.dataFileName);
}

bool save_under_a_name(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  d.operationName = tr(" en sauvegardant");
  screen.clear();
  screen.print_at(1, 1, tr(" VOLIREX ") + format_fixed(3.0f, 1.0f, d.versionNumber) +
                         tr("  SAUVEGARDER un fichier sur disque"));
  screen.print_at(3, 1, "   " + d.dataFileName);
  std::string prompt = tr(" inscrire [le chemin et] le nom du fichier.   <enter> pour") +
                       std::string(d.dataFileName.empty() ? tr(" VLX.VLX ") : tr(" le meme ")) + tr(".    <Esc>");
  show_status(screen, prompt);

  // A name the save cannot keep: the status says why, and it is asked again.
  auto refuse = [&](const std::string& why) {
    s.platform.beep();
    show_status_value(screen, why);
  };
  // Changes written into the working file would be gone at the next start
  // or hand-over, which rewrite it.
  auto lost = [&](const std::string& target) {
    return d.changedFlag == 1.0f && names_working_file(s.files(), target);
  };
  const std::string kWorkingFileRefused = tr(" VLX.VLX est reecrit a chaque depart : inscrire un autre nom.    <Esc>");
  const std::string kLibraryRefused = tr(" la bibliotheque L: est en lecture seule : inscrire un autre nom.    <Esc>");

  for (;;) {
    std::string name = typed_name(read_text_field_value(s.platform, 22.0f, 1.0f, 65.0f));
    if (name == kEscapeKey) return false;

    if (name.empty()) {
      // Enter: the current file, or the working file when there is none yet.
      if (!d.dataFileName.empty() && d.changedFlag != 1.0f) return false;
      if (lost(d.dataFileName)) {
        refuse(kWorkingFileRefused);
        continue;
      }
      if (s.files().in_library(d.dataFileName)) {
        refuse(kLibraryRefused);
        continue;
      }
      write_current(s);
      return true;
    }

    add_extension(name);
    // A name typed for the working file: whatever it would hold is gone at
    // the next start, changes or not.
    if (names_working_file(s.files(), name)) {
      refuse(kWorkingFileRefused);
      continue;
    }
    // The library's wings are shared by every folder and come back with
    // each installation: a save there would change or lose them.
    if (s.files().in_library(name)) {
      refuse(kLibraryRefused);
      continue;
    }
    if (name == d.dataFileName) {
      if (d.changedFlag != 1.0f) return false;
      write_current(s);
      return true;
    }
    if (!listed_name(name)) {
      refuse(tr(" inscrire le nom du fichier apres le chemin.    <Esc>"));
      continue;
    }

    if (data_file_exists(s, name)) {
      std::string question = tr(" ce fichier existe deja. Voulez-vous le reecrire ( o/N ) ?");
      show_status(screen, question);
      int key = s.platform.read_key();
      if (key >= 'A' && key <= 'Z') key = key - 'A' + 'a';
      if (!answers_yes(key)) return false;
      // The old file is not deleted first: the write replaces it only once the
      // new one is complete, so a failed save leaves it whole.
    }

    d.dataFileName = name;
    write_current(s);
    return true;
  }
}

Step save_data_file(Session& s) {
  save_under_a_name(s);
  return go(show_menu);
}

Step recover_data_file(Session& s) {
  FlightData& d = s.data;
  Display& screen = s.display();
  d.operationName = tr("en recuperant");
  recovery_title(s);

  if (d.changedFlag != 0.0f) {
    std::string question = tr("Voulez-vous SAUVEGARDER les changements avant de recuperer ( O/n) ?");
    show_status(screen, question);
    wait_key(s.platform, d);
    if (d.menuKey != "n") {
      if (current_file_takes_no_save(s)) {
        // Not into the working file, which the recovery's data would
        // replace at the next hand-over, nor the library: the save asks for
        // a name. Esc there abandons the recovery, the changes still unsaved.
        if (!save_under_a_name(s)) return go(show_menu);
        d.operationName = tr("en recuperant");
      } else {
        write_current(s);
      }
    }
  }

  std::string name;
  bool fresh_page = true;
  for (;;) {
    if (fresh_page) recovery_page(s);
    std::string prompt = tr(" inscrire le nom du fichier a recuperer. Que le chemin pour une liste *.VLX");
    show_status(screen, prompt);
    name = typed_name(read_text_field_value(s.platform, 22.0f, 1.0f, 75.0f));

    if (name == kEscapeKey) return go(show_menu);
    if (d.changedFlag == 0.0f && name == d.dataFileName) return go(show_menu);
    if (name.empty()) {
      s.platform.beep();
      fresh_page = true;
      continue;
    }
    const char end = name.back();
    if (end == ':' || end == '\\') {
      // A drive or directory alone: its data files, then the name again
      // below the list.
      recovery_page(s);
      screen.locate(5, 1);
      std::vector<std::string> lines = s.files().list(name + kListPattern);
      // The listing ends with its count, " fichier(s)" after it: that word
      // in the pilot's language.
      const std::string files = " fichier(s)";
      std::string& count = lines.back();
      if (count.size() > files.size() && count.compare(count.size() - files.size(), files.size(), files) == 0)
        count = count.substr(0, count.size() - files.size()) + tr(" fichier(s)");
      for (const std::string& line : lines) {
        screen.print(line);
        screen.new_line();
      }
      fresh_page = false;
      continue;
    }
    break;
  }

  add_extension(name);
  // A file that cannot be opened goes to the general handler as it is, which
  // can name it.
  s.failureFile = name;
  s.files().check_readable(name);
  s.failureFile.clear();
  // The reader names the file it read as current; a file it refuses leaves
  // the current one as it was, so no later save writes over the refused one.
  read_working_file(s.files(), d, name);
  name_library_wing(name, d);
  d.changedFlag = 0.0f;
  return go(show_menu);
}

}  // namespace vx
