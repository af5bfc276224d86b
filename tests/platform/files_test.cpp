/*
 * Checks a file layer that takes names written with backslashes, a drive letter and either case to
 * files of the host, and a reader of binary fields. The fixture's helpers put files on the disk
 * and look at them through the host's own calls, so what FileSystem did is judged without its own
 * code. A failure is compared by number, which failure_of takes out of the thrown Failure. The
 * current directory and VOLIREX_DRIVE_A belong to the whole process, so SetUp saves them, TearDown
 * puts them back, and two of the fixture's tests can't share a process at the same time.
 */
#include "platform/files.h"

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/failure.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Gives 0 when action returns normally, so a Failure numbered 0 would look like success. An
// exception of another type passes through.
int failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& f) {
    return f.number();
  }
  return 0;
}

// Byte i is (i * 7 + seed) % 251: seed 1 starts 1, 8, 15 and wraps at i = 36, where 253 gives 2.
// The pattern repeats every 251 bytes, out of step with 64-byte chunks, so a chunk lost or put in
// the wrong place shows. Seeds 1 to 5 differ from one another at every position.
std::vector<std::uint8_t> pattern_bytes(std::size_t n, int seed) {
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>((i * 7 + seed) % 251);
  return out;
}

// Each test runs in a fresh directory of its own, as the current directory,
// with drive A unset.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = fs::current_path();
    // mkdtemp writes the unique letters over the six X's in place, so it needs a writable string;
    // dir then holds the real name.
    std::string dir = (fs::temp_directory_path() / "volirex-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    root_ = dir;
    // Searchable by others, so that a child dropped to an unprivileged user can work here.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::current_path(root_);
    if (const char* a = std::getenv("VOLIREX_DRIVE_A")) {
      saved_drive_ = a;
      had_drive_ = true;
    }
    ::unsetenv("VOLIREX_DRIVE_A");
  }

  void TearDown() override {
    // Leave the directory before it is deleted below.
    fs::current_path(old_cwd_);
    if (had_drive_)
      ::setenv("VOLIREX_DRIVE_A", saved_drive_.c_str(), 1);
    else
      ::unsetenv("VOLIREX_DRIVE_A");
    // Entries of a directory without write permission can't be deleted by an ordinary user, so the
    // modes go back before remove_all.
    for (const auto& d : locked_) ::chmod(d.c_str(), 0755);
    // With an error code, remove_all reports a failed cleanup here instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Sets or clears the variable explicitly, so a caller need not know what an earlier step left.
  // The drive directory itself is not created; tests that use it put files under "drive/".
  void drive_a(bool set) {
    if (set)
      ::setenv("VOLIREX_DRIVE_A", (root_ / "drive").c_str(), 1);
    else
      ::unsetenv("VOLIREX_DRIVE_A");
  }

  void put(const fs::path& rel, const std::string& text) {
    put_bytes(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  void put_bytes(const fs::path& rel, const std::vector<std::uint8_t>& bytes) {
    fs::path p = root_ / rel;
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file also reads as empty, so a test that expects no bytes must check the name with
  // names_in as well.
  std::vector<std::uint8_t> bytes_of(const fs::path& rel) {
    std::ifstream in(root_ / rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string text_of(const fs::path& rel) {
    auto b = bytes_of(rel);
    return {b.begin(), b.end()};
  }
  // Directory order is unspecified, hence the sort. It goes by byte value: capitals come before
  // small letters, and UTF-8 accented letters after both. Hidden names are included, so a leftover
  // temporary file would show.
  std::vector<std::string> names_in(const fs::path& rel) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(root_ / rel)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Mode 0555 still lets the directory be listed and searched, but no entry can be created or
  // deleted. Files needed inside must be put there first.
  void lock(const fs::path& rel) {
    fs::create_directories(root_ / rel);
    ASSERT_EQ(::chmod((root_ / rel).c_str(), 0555), 0);
    locked_.push_back(root_ / rel);
  }

  // The failure number of action where the host enforces permissions, or -1
  // when it does not. Root may write anywhere, so there the action runs in a
  // child process that has given up root for the user nobody.
  int failure_with_permissions(const fs::path& locked, const std::function<void()>& action) {
    // Tries to create a file in the locked directory, as whoever the process is at that moment.
    // For root it has to run in the child after the change of user, since root's own attempt would
    // succeed.
    auto enforced = [&] {
      fs::path probe = root_ / locked / "probe";
      int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (fd < 0) return true;
      ::close(fd);
      ::unlink(probe.c_str());
      return false;
    };
    // An ordinary user needs no child: the action runs right here and keeps its effects in memory.
    if (::geteuid() != 0) return enforced() ? failure_of(action) : -1;
    pid_t pid = ::fork();
    if (pid == 0) {
      // Groups go first and the user last, because once setuid has given up root the process may
      // no longer change its groups.
      if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(250);
      // 250 and 251 are kept for "could not drop root" and "not enforced", so a failure number
      // must stay below 250 to get through the exit status. _exit ends the child without running
      // the test program's exit handlers or flushing output buffers copied from the parent.
      if (!enforced()) ::_exit(251);
      ::_exit(failure_of(action));
    }
    int status = 0;
    // A child killed by a signal has no exit code, so it counts as not checked, like a failed
    // fork.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    int code = WEXITSTATUS(status);
    return code >= 250 ? -1 : code;
  }

  // The test framework builds a new fixture object for each test, so hooks and chunk sizes set on
  // files don't reach the next one.
  FileSystem files;
  fs::path root_;

 private:
  fs::path old_cwd_;
  std::string saved_drive_;
  // Tells a variable that was unset from one that was set to an empty string.
  bool had_drive_ = false;
  std::vector<fs::path> locked_;
};

enum class Op { Read, CheckReadable, Write, Remove };

TEST_F(FilesTest, NamesResolveAndFailWithTheirNumbers) {
  // The three AILE.VLX files hold different texts, so the content read shows which of them the
  // name led to.
  put("AILE.VLX", "top");
  put("VOL/AILE.VLX", "vol");
  put("drive/Vol/aile.vlx", "drive");
  put("RO/OLD.VLX", "old");
  // Locked only after OLD.VLX is in place, since put could no longer create it afterwards without
  // root.
  lock("RO");

  struct Row {
    const char* what;
    Op op;
    const char* name;
    bool drive;
    int failure;          // 0: succeeds
    const char* content;  // what a successful read gives
    // Last and with a default, so that most rows can leave it out.
    bool needs_permissions = false;
  };
  // The rows keep the numbers apart: 53 for a missing file, 76 when a directory on the way is
  // missing or is a file, 75 for a directory where a file is wanted, 64 for a name that is not
  // allowed, 70 for a refused permission. The literal "A\x01" "B.VLX" is split because B is a hex
  // digit and would otherwise be taken into the escape.
  const Row rows[] = {
      {"other case finds the file", Op::Read, "aile.vlx", false, 0, "top"},
      {"trailing spaces do not count", Op::Read, "AILE.VLX   ", false, 0, "top"},
      {"nor those of a directory", Op::Read, "vol  \\aile.vlx", false, 0, "vol"},
      {"drive A is its directory", Op::Read, "A:\\VOL\\AILE.VLX", true, 0, "drive"},
      {"drive letter in either case, / too", Op::Read, "a:vol/Aile.Vlx", true, 0, "drive"},
      {"drive A unset is the current directory", Op::Read, "A:\\VOL\\AILE.VLX", false, 0, "vol"},
      {"top of the default drive", Op::Read, "\\AILE.VLX", false, 0, "top"},
      {"a drive does not see the current directory", Op::Read, "A:\\AILE.VLX", true, 53, nullptr},
      {"missing file", Op::Read, "NOPE.VLX", false, 53, nullptr},
      {"missing directory", Op::Read, "NOPE\\AILE.VLX", false, 76, nullptr},
      {"a file used as directory", Op::Read, "AILE.VLX\\X", false, 76, nullptr},
      {"a directory read as a file", Op::Read, "vol", false, 75, nullptr},
      {"climbing out refused", Op::Read, "..\\AILE.VLX", false, 64, nullptr},
      {"climbing inside refused too", Op::Read, "VOL\\..\\AILE.VLX", false, 64, nullptr},
      {"climbing out of a drive", Op::Read, "A:\\..\\AILE.VLX", true, 64, nullptr},
      {"empty name", Op::Read, "", false, 64, nullptr},
      {"only spaces", Op::Read, "    ", false, 64, nullptr},
      {"empty component", Op::Read, "VOL\\\\AILE.VLX", false, 64, nullptr},
      {"wildcard in a file name", Op::Read, "A*.VLX", false, 64, nullptr},
      {"colon inside a name", Op::Read, "AILE:X.VLX", false, 64, nullptr},
      {"control character in a name", Op::Write, "A\x01" "B.VLX", false, 64, nullptr},
      {"tab in a name", Op::Read, "AILE\tX.VLX", false, 64, nullptr},
      {"code 31 in a directory", Op::Read, "V\x1f" "OL\\AILE.VLX", false, 64, nullptr},
      {"open test of an existing file", Op::CheckReadable, "aile.vlx ", false, 0, nullptr},
      {"open test, missing file", Op::CheckReadable, "NOPE.VLX", false, 53, nullptr},
      {"open test, missing directory", Op::CheckReadable, "NOPE\\X.VLX", false, 76, nullptr},
      {"open test of a directory", Op::CheckReadable, "VOL", false, 75, nullptr},
      {"write into a missing directory", Op::Write, "NOPE\\NEW.VLX", false, 76, nullptr},
      {"write over a directory", Op::Write, "VOL", false, 75, nullptr},
      {"write outside the drive", Op::Write, "..\\NEW.VLX", false, 64, nullptr},
      {"write into a read-only directory", Op::Write, "ro\\NEW.VLX", false, 70, nullptr, true},
      {"delete in a read-only directory", Op::Remove, "RO\\OLD.VLX", false, 70, nullptr, true},
      {"delete a missing file", Op::Remove, "NOPE.VLX", false, 53, nullptr},
      {"delete in a missing directory", Op::Remove, "NOPE\\X.VLX", false, 76, nullptr},
      {"delete a directory", Op::Remove, "VOL", false, 75, nullptr},
  };

  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Set anew for each row, so rows can be added or moved without affecting one another.
    drive_a(row.drive);
    std::vector<std::uint8_t> got;
    auto action = [&] {
      switch (row.op) {
        case Op::Read: got = files.read(row.name); break;
        case Op::CheckReadable: files.check_readable(row.name); break;
        case Op::Write: files.write(row.name, {'n', 'e', 'w'}); break;
        case Op::Remove: files.remove(row.name); break;
      }
    };
    if (row.needs_permissions) {
      int number = failure_with_permissions("RO", action);
      if (number < 0) {
        // Nothing to check where permissions are not enforced (root that
        // cannot drop its privileges, or a host that ignores modes).
        std::cout << "[ skipped  ] " << row.what << ": permissions not enforced here\n";
        continue;
      }
      // The action may have run in a child, where anything put into got is lost; only the number
      // can be compared.
      EXPECT_EQ(number, row.failure);
      continue;
    }
    EXPECT_EQ(failure_of(action), row.failure);
    // Null content marks rows that fail or only test for opening, which leave nothing to compare.
    if (row.content) {
      EXPECT_EQ(std::string(got.begin(), got.end()), row.content);
    }
  }

  // Failed writes and deletes left everything as it was.
  EXPECT_EQ(text_of("RO/OLD.VLX"), "old");
  EXPECT_EQ(names_in("RO"), std::vector<std::string>{"OLD.VLX"});
  // Every Write and Remove row expects a failure, so neither a NEW.VLX nor a temporary file may
  // appear here.
  EXPECT_EQ(names_in("."), (std::vector<std::string>{"AILE.VLX", "RO", "VOL", "drive"}));
  EXPECT_EQ(names_in("VOL"), std::vector<std::string>{"AILE.VLX"});
}

// Needs a host whose file names are case-sensitive, since three files differ only in case.
// "aIlE.vLx" matches none exactly and gets AILE.VLX, the first in byte order because capitals sort
// before small letters.
TEST_F(FilesTest, ExactMatchFirstThenFirstInSortedOrderThenAsGiven) {
  put("aile.vlx", "");
  put("Aile.vlx", "");
  put("AILE.VLX", "");
  put("VOL/x", "");
  put("\xC3\x89T\xC3\x89.VLX", "");  // ÉTÉ.VLX as the host spells it

  EXPECT_EQ(files.resolve("aile.vlx"), fs::path("aile.vlx"));
  EXPECT_EQ(files.resolve("Aile.vlx"), fs::path("Aile.vlx"));
  EXPECT_EQ(files.resolve("aIlE.vLx"), fs::path("AILE.VLX"));
  // VOL is found in its own spelling; Neu does not exist, so from there on the name stays as
  // given, without its trailing spaces. Resolving does not require the file to exist.
  EXPECT_EQ(files.resolve("vol\\Neu\\Wing.vlx  "), fs::path("VOL/Neu/Wing.vlx"));
  // Code page 437 names: É is 144, é is 130.
  EXPECT_EQ(files.resolve("\x90T\x90.VLX"), fs::path("\xC3\x89T\xC3\x89.VLX"));
  // The small é finds the capital É, so ignoring case covers accented letters too. The next name
  // has no match and is only converted to UTF-8, its case kept.
  EXPECT_EQ(files.resolve("\x82t\x82.vlx"), fs::path("\xC3\x89T\xC3\x89.VLX"));
  EXPECT_EQ(files.resolve("\x82t\x82-2.vlx"), fs::path("\xC3\xA9t\xC3\xA9-2.vlx"));
  EXPECT_EQ(files.resolve("A:"), fs::path("."));
}

TEST_F(FilesTest, SaveFailingHalfWayLeavesTheOldFileWhole) {
  const auto old_bytes = pattern_bytes(414, 1);
  put_bytes("AILE.VLX", old_bytes);
  std::vector<std::size_t> calls;
  // With chunks of 64 the hook is called before each chunk with the count written so far: 0, 64,
  // 128, then 192, where it raises. Three chunks of the 414 bytes are out by then, a truly partial
  // save.
  files.write_chunk = 64;
  files.write_fault = [&](std::size_t written) {
    calls.push_back(written);
    if (written >= 192) raise_failure(61, "disk full");
  };

  EXPECT_EQ(failure_of([&] { files.write("aile.vlx", pattern_bytes(414, 2)); }), 61);
  EXPECT_EQ(calls, (std::vector<std::size_t>{0, 64, 128, 192}));
  EXPECT_EQ(bytes_of("AILE.VLX"), old_bytes);
  EXPECT_EQ(names_in("."), std::vector<std::string>{"AILE.VLX"});  // no temporary file left
}

TEST_F(FilesTest, WriteReplacesTheFileUnderItsOwnCase) {
  // The old file is longer than the new one, 500 bytes against 414, so an overwrite in place that
  // left the old tail would be noticed.
  put_bytes("VOL/AILE.VLX", pattern_bytes(500, 1));
  std::vector<std::size_t> calls;
  files.write_fault = [&](std::size_t written) { calls.push_back(written); };

  const auto new_bytes = pattern_bytes(414, 3);
  files.write("vol\\aile.vlx  ", new_bytes);

  EXPECT_EQ(calls, (std::vector<std::size_t>{0})) << "the whole file in one write";
  EXPECT_EQ(bytes_of("VOL/AILE.VLX"), new_bytes);
  EXPECT_EQ(names_in("VOL"), std::vector<std::string>{"AILE.VLX"});
  EXPECT_EQ(files.read("VOL\\AILE.VLX"), new_bytes);
}

// Files read one after another into one string: each whole and alone,
// cut at the limit, and nothing of the last left after a failure.
TEST_F(FilesTest, ReadIntoAStringKeepsOnlyTheFile) {
  const auto big = pattern_bytes(70000, 1), small = pattern_bytes(414, 2);
  put_bytes("GRAND.IGC", big);
  put_bytes("PETIT.IGC", small);
  std::string into;
  files.read("grand.igc", 1u << 20, into);
  EXPECT_EQ(std::vector<std::uint8_t>(into.begin(), into.end()), big);
  // The same string is used again on purpose: 414 bytes after 70000 would show any remainder of
  // the larger file.
  files.read("petit.igc", 1u << 20, into);
  EXPECT_EQ(std::vector<std::uint8_t>(into.begin(), into.end()), small);
  // The limit cuts the file without a failure, and leaves 5000 bytes in the string for the failing
  // read below to clear.
  files.read("grand.igc", 5000, into);
  EXPECT_EQ(std::vector<std::uint8_t>(into.begin(), into.end()),
            std::vector<std::uint8_t>(big.begin(), big.begin() + 5000));
  EXPECT_EQ(failure_of([&] { files.read("absent.igc", 1u << 20, into); }), 53);
  EXPECT_EQ(into, "");
}

TEST_F(FilesTest, EveryDurabilityReplacesTheFileAndSaysSo) {
  int changes = 0;
  files.changed = [&] { ++changes; };
  for (Durability durability : {Durability::whole, Durability::lasting}) {
    // A different seed for each pass, so the second comparison can't succeed on what the first
    // pass wrote.
    const auto bytes = pattern_bytes(414, durability == Durability::whole ? 4 : 5);
    files.write("VLX.VLX", bytes, durability);
    EXPECT_EQ(bytes_of("VLX.VLX"), bytes);
  }
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(names_in("."), std::vector<std::string>{"VLX.VLX"});
}

TEST_F(FilesTest, NewFileKeepsTheCaseGiven) {
  put("VOL/x", "");
  files.write("NewWing.Vlx   ", {1, 2, 3});
  files.write("vol\\Nouveau.VLX", {});
  files.write("\x82t\x82.VLX", {4});

  EXPECT_EQ(names_in("."), (std::vector<std::string>{"NewWing.Vlx", "VOL", "\xC3\xA9t\xC3\xA9.VLX"}));
  // Nouveau.VLX was written with no bytes; this list proves that it exists, which the empty read
  // below could not.
  EXPECT_EQ(names_in("VOL"), (std::vector<std::string>{"Nouveau.VLX", "x"}));
  EXPECT_EQ(bytes_of("NewWing.Vlx"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(bytes_of("VOL/Nouveau.VLX").empty());
}

TEST_F(FilesTest, RemoveDeletesTheFileWhateverTheCase) {
  put("AILE.VLX", "x");
  put("OTHER.VLX", "y");
  files.remove("aile.vlx  ");
  EXPECT_EQ(names_in("."), std::vector<std::string>{"OTHER.VLX"});
  // The exact name fails as well, so the first call deleted the file itself.
  EXPECT_EQ(failure_of([&] { files.remove("AILE.VLX"); }), 53);
}

TEST_F(FilesTest, ExistsOnlyForRegularFiles) {
  put("AILE.VLX", "x");
  put("VOL/x", "");
  EXPECT_TRUE(files.exists("aile.vlx"));
  EXPECT_TRUE(files.exists("AILE.VLX   "));
  EXPECT_FALSE(files.exists("VOL"));
  EXPECT_FALSE(files.exists("NOPE.VLX"));
  // A missing directory, or a file used as one, gives false here, where read raises 76.
  EXPECT_FALSE(files.exists("NOPE\\AILE.VLX"));
  EXPECT_FALSE(files.exists("AILE.VLX\\X"));
}

TEST_F(FilesTest, ListShowsMatchingFilesUpperCasedInColumns) {
  put("delta.vlx", "");
  put("AILE.VLX", "");
  put("Mixed.Vlx", "");
  put("notes.txt", "");
  put("wing.vlx.txt", "");
  put(".hidden.vlx", "");
  fs::create_directories(root_ / "DIR.VLX");
  put("drive/Vol/one.vlx", "");

  // Names are padded to 16 columns except the last on a line. The order follows the upper-cased
  // names: by the host's spelling Mixed.Vlx would come before delta.vlx. Left out are the hidden
  // file, the directory DIR.VLX and wing.vlx.txt, as the pattern must cover the whole name.
  const std::vector<std::string> three = {"AILE.VLX        DELTA.VLX       MIXED.VLX", "3 fichier(s)"};
  EXPECT_EQ(files.list("*.VLX"), three);
  EXPECT_EQ(files.list("*.vlx  "), three);
  EXPECT_EQ(files.list("A:*.VLX"), three);
  EXPECT_EQ(files.list("?ELTA.*"), (std::vector<std::string>{"DELTA.VLX", "1 fichier(s)"}));
  EXPECT_EQ(files.list("*.XYZ"), std::vector<std::string>{"0 fichier(s)"});
  EXPECT_EQ(failure_of([&] { files.list("NOPE\\*.VLX"); }), 76);
  EXPECT_EQ(failure_of([&] { files.list("AILE.VLX\\*.VLX"); }), 76);

  drive_a(true);
  EXPECT_EQ(files.list("A:\\VOL\\*.VLX"), (std::vector<std::string>{"ONE.VLX", "1 fichier(s)"}));
  EXPECT_EQ(files.list("a:vol/*.vlx"), (std::vector<std::string>{"ONE.VLX", "1 fichier(s)"}));
  // The drive's top holds only the directory Vol, so nothing is counted, and the current
  // directory's files no longer appear.
  EXPECT_EQ(files.list("A:*.VLX"), std::vector<std::string>{"0 fichier(s)"});
}

TEST_F(FilesTest, ListWrapsWithinEightyColumns) {
  for (const char* n : {"a1.vlx", "a2.vlx", "a3.vlx", "a4.vlx", "a5.vlx", "a6.vlx",
                        "LongWingName-2024.vlx", "zz.vlx"})
    put(n, "");
  // The text must not be longer than width, or the unsigned subtraction wraps to a huge count.
  auto col = [](std::string s, std::size_t width) { return s.append(width - s.size(), ' '); };
  // Five columns of 16 fill the 80, so A6.VLX starts a new line. The long name has 21 characters
  // and takes two columns, 32, which puts ZZ.VLX at offset 48.
  const std::vector<std::string> expected = {
      col("A1.VLX", 16) + col("A2.VLX", 16) + col("A3.VLX", 16) + col("A4.VLX", 16) + "A5.VLX",
      col("A6.VLX", 16) + col("LONGWINGNAME-2024.VLX", 32) + "ZZ.VLX",
      "8 fichier(s)",
  };
  EXPECT_EQ(files.list("*.VLX"), expected);
}

TEST(ByteReaderTest, FieldsLittleEndianAndFailurePastTheEnd) {
  std::vector<std::uint8_t> bytes;
  append_text(bytes, "VOLIREX");
  append_single(bytes, 1.1f);
  append_single(bytes, -205.0f);
  // 7 characters and two singles of 4 bytes: the text is stored with neither a length nor a
  // terminator.
  ASSERT_EQ(bytes.size(), 15u);
  // 1.1f is 0x3F8CCCCD and -205.0f is 0xC34D0000, each stored lowest byte first.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 7, bytes.end()),
            (std::vector<std::uint8_t>{0xCD, 0xCC, 0x8C, 0x3F, 0x00, 0x00, 0x4D, 0xC3}));

  ByteReader reader(bytes);
  EXPECT_EQ(reader.text(7), "VOLIREX");
  EXPECT_EQ(reader.single(), 1.1f);
  EXPECT_EQ(reader.remaining(), 4u);
  // Five characters are asked for with four bytes left. The failed read must not move the
  // position, or the single after it would not come out as -205.
  EXPECT_EQ(failure_of([&] { reader.text(5); }), 62);
  EXPECT_EQ(reader.single(), -205.0f);
  EXPECT_EQ(failure_of([&] { reader.single(); }), 62);
  // Reading nothing is allowed even at the very end.
  EXPECT_EQ(reader.text(0), "");

  const std::vector<std::uint8_t> short_file = {'V', 'O', 'L', 0x00, 0x01};
  ByteReader cut(short_file);
  EXPECT_EQ(cut.text(3), "VOL");
  // Two bytes remain where a single needs four; they are still counted afterwards.
  EXPECT_EQ(failure_of([&] { cut.single(); }), 62);
  EXPECT_EQ(cut.remaining(), 2u);
}

}  // namespace
}  // namespace vx
