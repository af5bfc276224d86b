// The folders stand in layers: the data model, the console pieces, the
// platform and the printed page never reach up into the frame, the screens
// or the programs, and the frame never reaches a screen or a program.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string file;
  std::string target;
};

std::vector<Include> includes_of(const std::string& folder) {
  std::vector<Include> found;
  const std::regex line_re(R"(^\s*#\s*include\s*\"([^\"]+)\")");
  for (const auto& entry : fs::directory_iterator(fs::path(VOLIREX_SOURCE_DIR) / folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, line_re)) found.push_back({folder + "/" + entry.path().filename().string(), m[1]});
  }
  return found;
}

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(Layout, LowerFoldersIncludeNothingAbove) {
  const std::vector<std::string> above = {"frame/", "polar/", "ring/", "cruise/", "crosscountry/", "programs/", "card/"};
  for (const std::string folder : {"model", "atmosphere", "console", "platform", "print", "flightlog"}) {
    const auto found = includes_of(folder);
    EXPECT_FALSE(found.empty()) << folder;
    for (const Include& inc : found)
      for (const std::string& prefix : above) EXPECT_FALSE(starts_with(inc.target, prefix)) << inc.file << " includes " << inc.target;
  }
}

TEST(Layout, FrameIncludesNoScreenAndNoProgram) {
  const std::regex screen_re(R"((_screen|_keys)\.h$)");
  for (const Include& inc : includes_of("frame")) {
    for (const std::string prefix : {"programs/", "polar/", "ring/", "cruise/", "crosscountry/"})
      EXPECT_FALSE(starts_with(inc.target, prefix)) << inc.file << " includes " << inc.target;
    EXPECT_FALSE(std::regex_search(inc.target, screen_re)) << inc.file << " includes " << inc.target;
  }
}

// A source file that has a header of its own includes it first, so that the
// header is known to stand alone.
TEST(Layout, EachSourceIncludesItsOwnHeaderFirst) {
  for (const std::string folder :
       {"frame", "console", "model", "atmosphere", "polar", "ring", "cruise", "crosscountry", "platform", "print", "card",
        "flightlog"}) {
    const auto found = includes_of(folder);
    for (const auto& entry : fs::directory_iterator(fs::path(VOLIREX_SOURCE_DIR) / folder)) {
      if (entry.path().extension() != ".cpp") continue;
      fs::path header = entry.path();
      header.replace_extension(".h");
      if (!fs::exists(header)) continue;
      const std::string name = folder + "/" + entry.path().filename().string();
      for (const Include& inc : found) {
        if (inc.file != name) continue;
        EXPECT_EQ(inc.target, folder + "/" + header.filename().string()) << name;
        break;
      }
    }
  }
}

}  // namespace
