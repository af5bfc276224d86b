// The catalogue of the screens' texts and the choice of the language.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

#include "console/choice.h"
#include "console/language.h"
#include "console/units.h"
#include "platform/cp437.h"

namespace vx {
namespace {

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  // An empty value means "unset", so a case can ask for a variable to be absent; it cannot ask for
  // one that is set but empty. The previous state is saved before each change, with nullopt for a
  // variable that was not there.
  explicit ScopedEnv(const std::map<std::string, std::string>& vars) {
    for (const auto& [k, v] : vars) {
      const char* old = std::getenv(k.c_str());
      // Copied into a string, since the pointer from getenv may no longer hold the old value once
      // setenv or unsetenv has run.
      saved_[k] = old ? std::optional<std::string>(old) : std::nullopt;
      if (v.empty()) unsetenv(k.c_str());
      else setenv(k.c_str(), v.c_str(), 1);
    }
  }
  // Puts back the saved state whatever the code under test wrote in between, so a VOLIREX_LANG set
  // by an option does not reach the next test. Only the variables named to the constructor are
  // restored.
  ~ScopedEnv() {
    for (const auto& [k, v] : saved_) {
      if (v) setenv(k.c_str(), v->c_str(), 1);
      else unsetenv(k.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

TEST(Catalogue, EveryTextOfTheScreensHasAnEnglishTextThatFitsItsRoom) {
  std::map<std::string, CatalogueText> english;
  for (const CatalogueText& t : catalogue_of("en")) english.emplace(t.french, t);
  const auto used = texts_in_use();
  // Guards the loops below: with an empty list the first would pass without checking anything.
  ASSERT_GT(used.size(), 200u);  // the extraction found the screens' texts
  for (const std::string& french : used) {
    auto found = english.find(french);
    if (found == english.end()) {
      ADD_FAILURE() << "no English text for \"" << french << "\"";
      continue;
    }
    // The size is in bytes, and a text exactly as long as its width still fits.
    EXPECT_LE(found->second.text.size(), static_cast<std::size_t>(found->second.width))
        << "\"" << found->second.text << "\" does not fit the room of \"" << french << "\"";
  }
  // Nothing left over from texts the screens no longer show.
  const std::set<std::string> in_use(used.begin(), used.end());
  // The opposite direction: a catalogue entry whose French key is no longer in use fails here.
  for (const auto& [french, t] : english) EXPECT_TRUE(in_use.count(french)) << "\"" << french << "\" is not shown";
}

TEST(Catalogue, TheFrenchTextIsTheKeyAndTheFallback) {
  ASSERT_TRUE(set_language("en"));
  EXPECT_EQ(tr("Quitter"), "Quit");
  EXPECT_EQ(tr("Parcours, course au but"), "[P] course to goal");  // the key letter in front
  EXPECT_EQ(tr(cp437("MÉDIUM DÉFECTUEUX. ")), "MEDIUM FAULTY. ");
  EXPECT_EQ(tr("no such text"), "no such text");
  // A refused name returns false and leaves the language in force as it was, here still English.
  EXPECT_FALSE(set_language("xx"));
  EXPECT_EQ(language(), "en");
  ASSERT_TRUE(set_language("fr"));
  EXPECT_EQ(tr("Quitter"), "Quitter");
}

TEST(Language, ChoiceAndLocale) {
  struct Case {
    std::string choice, lc_all, lc_messages, lang;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"fr", "", "", "", "fr"},
      {"en", "fr_FR.UTF-8", "", "", "en"},
      {"de", "", "", "", std::nullopt},
      {"", "", "", "", std::nullopt},
      {"auto", "fr_CA.UTF-8", "en_GB.UTF-8", "", "fr"},  // LC_ALL first
      {"auto", "", "fr_BE@euro", "en_US.UTF-8", "fr"},
      {"auto", "", "", "de_DE.UTF-8", "en"},  // no German catalogue: English
      {"auto", "C.UTF-8", "", "", "en"},
  };
  for (const Case& c : cases) {
    // Built anew for each case and undone at the end of the pass, so no locale variable carries
    // over into the next row.
    ScopedEnv env({{"LC_ALL", c.lc_all}, {"LC_MESSAGES", c.lc_messages}, {"LANG", c.lang}});
    EXPECT_EQ(resolve_language(c.choice), c.expected) << c.choice << " " << c.lc_all << c.lc_messages << c.lang;
  }
}

// Runs the option parser on a command line and returns its status: nullopt to carry on, 2 for a
// refusal. The arguments are taken by value because argv needs writable characters; what remains
// is copied into left before they go away.
std::optional<int> take(std::vector<std::string> args, std::vector<std::string>& left) {
  const std::string program = args[0];
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Counts the arguments without the closing null pointer. The call lowers it as it removes
  // options, and left is cut to the new count.
  int argc = static_cast<int>(args.size());
  auto status = take_presentation_options(argc, argv.data(), program);
  left.assign(argv.begin(), argv.begin() + argc);
  return status;
}

TEST(Language, CommandLineOptionSetsTheEnvironmentForTheHandOvers) {
  ScopedEnv env(std::map<std::string, std::string>{{"VOLIREX_LANG", ""}});
  std::vector<std::string> left;
  EXPECT_EQ(take({"voli40", "--lang", "en", "--version"}, left), std::nullopt);
  EXPECT_EQ(left, (std::vector<std::string>{"voli40", "--version"}));
  EXPECT_EQ(language(), "en");
  EXPECT_STREQ(std::getenv("VOLIREX_LANG"), "en");

  EXPECT_EQ(take({"voli40", "--lang=fr"}, left), std::nullopt);
  EXPECT_EQ(language(), "fr");
  // An unknown value, then an option with no value after it.
  for (const auto& bad : {std::vector<std::string>{"voli40", "--lang", "klingon"}, {"voli40", "--lang"}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(take(bad, left), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--lang"), std::string::npos);
  }
  EXPECT_EQ(language(), "fr");
}

TEST(Units, CommandLineOptionSetsTheEnvironmentForTheHandOvers) {
  ScopedEnv env(std::map<std::string, std::string>{{"VOLIREX_UNITS", ""}});
  std::vector<std::string> left;
  EXPECT_EQ(take({"voli42", "--units", "metric,speed=kt"}, left), std::nullopt);
  // The list is read as a base and then its exceptions: speed turns to knots while altitude keeps
  // the metres of metric.
  EXPECT_EQ(units().speed, Unit::knots);
  EXPECT_EQ(units().altitude, Unit::metres);
  EXPECT_STREQ(std::getenv("VOLIREX_UNITS"), "metric,speed=kt");
  testing::internal::CaptureStderr();
  EXPECT_EQ(take({"voli42", "--units=parsecs"}, left), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "voli42: --units 'parsecs': expected imperial, metric or auto, then QUANTITY=UNIT,...\n");
  // The units in force outlive the test and ScopedEnv restores only the environment, so imperial
  // is set again by hand.
  set_units(imperial_units());
}

TEST(Language, AnUnknownLanguageInTheEnvironmentIsRefused) {
  ScopedEnv env(std::map<std::string, std::string>{{"VOLIREX_LANG", "xx"}});
  std::vector<std::string> left;
  testing::internal::CaptureStderr();
  EXPECT_EQ(take({"voli41"}, left), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "voli41: VOLIREX_LANG='xx' is not one of fr, en or auto\n");
}

TEST(Language, ARefusedValueShowsItsControlBytesWrittenOut) {
  std::vector<std::string> left;
  testing::internal::CaptureStderr();
  // The raw bytes are an escape sequence that clears a terminal; the message must show them as the
  // visible characters \x1b and \x7f.
  EXPECT_EQ(take({"voli40", "--lang", "\x1b[2Jfr\x7f"}, left), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "voli40: --lang '\\x1b[2Jfr\\x7f': expected fr, en or auto\n");
  // The same for a value from the environment: the newline comes out as \x0a, which keeps the
  // message on one line.
  ScopedEnv env(std::map<std::string, std::string>{{"VOLIREX_UNITS", "a\nb"}});
  testing::internal::CaptureStderr();
  EXPECT_EQ(take({"voli41"}, left), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "voli41: VOLIREX_UNITS='a\\x0ab' is not one of imperial, metric or auto, then QUANTITY=UNIT,...\n");
}

}  // namespace
}  // namespace vx
