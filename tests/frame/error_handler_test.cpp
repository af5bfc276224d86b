// The error handler's groups and messages, on a scripted platform.

#include <gtest/gtest.h>

#include "frame/error_handler.h"
#include "platform/cp437.h"
#include "test_platform.h"

namespace vx::test {
namespace {

// Strips trailing blanks only, so the leading spaces of a message still count in each comparison.
// A row of nothing but blanks comes back as an empty string, which is how the empty rows of the
// full-screen report are matched.
std::string trimmed(const Display& d, int row) {
  std::string s = d.row_text(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

TEST(ErrorHandler, DiskMessagesFirstMatchWins) {
  // Its two leading spaces add to the one that ends most messages: "DISQUE PLEIN. " is expected
  // with three spaces before "taper".
  const std::string press = "  taper une touche pour continuer";
  struct Case {
    int number;
    std::string message;
  };
  // Several numbers share one text, and 62 and 72 expect the general wording. Accented texts go
  // through cp437() because the rows are compared in that encoding.
  const std::vector<Case> cases = {
      {55, "fichier INCOMPATIBLE pour VOLIREX   1.10"}, {52, "nom de fichier invalide. "},
      {64, "nom de fichier invalide. "},               {53, "FICHIER INTROUVABLE. "},
      {61, "DISQUE PLEIN. "},                          {70, "DISQUE NON PRET. "},
      {71, "DISQUE NON PRET. "},                       {68, "CHEMIN INVALIDE. "},
      {75, "CHEMIN INVALIDE. "},                       {76, "CHEMIN INVALIDE. "},
      {54, cp437("MÉDIUM DÉFECTUEUX. ")},              {57, cp437("MÉDIUM DÉFECTUEUX. ")},
      {62, "ERREUR DISQUE..."},                        {72, "ERREUR DISQUE..."},
  };
  for (const auto& c : cases) {
    // A new platform and session for each number keep the beep count and the scripted key from
    // carrying over to the next case.
    TestPlatform p("k");
    Session s(p, ProgramId::voli41);
    set_defaults(s.data);
    s.data.operationName = "en recuperant";
    s.failureNumber = c.number;
    Step next = handle_error(s);
    // Checks only that some step follows, not which one.
    EXPECT_NE(next.next, nullptr);
    EXPECT_EQ(p.beeps, 1);
    EXPECT_EQ(trimmed(p.display(), 24), "ERREUR DISQUE en recuperant") << c.number;
    EXPECT_EQ(trimmed(p.display(), 25), c.message + press) << c.number;
    // The key that answered the message ends up in menuKey.
    EXPECT_EQ(s.data.menuKey, "k");
  }
}

TEST(ErrorHandler, OtherFailuresGetTheFullScreenReport) {
  TestPlatform p("k");
  Session s(p, ProgramId::voli42);
  set_defaults(s.data);
  s.data.operationName = " menu";
  // The number shows up on row 7 of the report as "#  11", and the operation's name on row 9 with
  // its leading space kept.
  s.failureNumber = 11;
  handle_error(s);
  const std::vector<std::string> rows = {"   volirex  1.1",
                                         "",
                                         "",
                                         cp437(" LACUNE ou DONNÉES BASCULÉES!"),
                                         cp437("   Vérifier et corriger les inscriptions ou utiliser les archives."),
                                         "",
                                         "#  11",
                                         "",
                                         " menu",
                                         "",
                                         " noter ou taper <Prt Sc> pour imprimer ce message"};
  // Display rows count from 1 and the vector from 0, so row 7 is compared with rows[6].
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(trimmed(p.display(), r), rows[r - 1]) << r;
  EXPECT_EQ(trimmed(p.display(), 25), "  taper une touche pour continuer");
}

TEST(ErrorHandler, IllegalCallAndPrinter) {
  {
    TestPlatform p("k");
    Session s(p, ProgramId::voli41);
    set_defaults(s.data);
    s.failureNumber = 5;
    handle_error(s);
    EXPECT_EQ(trimmed(p.display(), 25), "COMMAND.COM inaccessible.   taper une touche pour continuer");
  }
  for (int number : {24, 25, 27}) {
    // Esc is the only scripted key, and it declines the retry.
    TestPlatform p("\x1b");
    Session s(p, ProgramId::voli41);
    set_defaults(s.data);
    s.failureNumber = number;
    Step next = handle_error(s);
    EXPECT_NE(next.next, nullptr);
    EXPECT_EQ(trimmed(p.display(), 25),
              cp437("IMPRIMANTE NON PRETE. Installer et taper une touche pour réessayer, sinon <Esc>")) << number;
    // Nothing left over means that the handler itself consumed the Esc.
    EXPECT_EQ(p.keys_left(), 0u);
  }
  {
    // Any other key says the printing goes on; with nothing to print again,
    // the menu follows.
    TestPlatform p("k");
    Session s(p, ProgramId::voli42);
    set_defaults(s.data);
    s.failureNumber = 27;
    Step next = handle_error(s);
    EXPECT_NE(next.next, nullptr);
    EXPECT_EQ(trimmed(p.display(), 25), " IMPRESSION en COURS ...         <Esc>");
    EXPECT_EQ(p.beeps, 1);
  }
  // 51 and 52 pin the lower edge of the disk group, and 200 shows that it reaches well past the
  // numbers listed above.
  EXPECT_EQ(failure_group(51), FailureGroup::other);
  EXPECT_EQ(failure_group(52), FailureGroup::disk);
  EXPECT_EQ(failure_group(200), FailureGroup::disk);
}

}  // namespace
}  // namespace vx::test
