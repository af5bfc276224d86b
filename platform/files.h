#pragma once
// Files under DOS-style names: not case-sensitive, trailing spaces not
// significant, "\" as separator, drives A: to Z: (VOLIREX_DRIVE_A ... or the
// current directory), a leading "\" at the top of the drive. Every failure is
// a Failure with its number: not found 53, missing directory 76, no space 61,
// permission or read-only 70, bad name 64, device I/O 57, a directory where a
// file is expected 75, end of file while reading 62.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/failure.h"

namespace vx {

// How far a replaced file must survive a crash of the machine.
enum class Durability {
  scratch,  // nothing: a file no one reads after a crash (the headless dumps)
  whole,    // the old file or the new one, each whole (a file rewritten all the time)
  lasting,  // the new one, once the write has returned (what the pilot saves)
};

// Where a written file may take its name.
enum class Placing {
  replace,   // over a regular file of that name, or where there is none
  new_name,  // only where nothing has the name, a link included (failure 58 otherwise)
};

class FileSystem {
 public:
  // The host path a name stands for. Every component is matched against what
  // exists (an exact match first, otherwise the first in sorted order ignoring
  // case); a component that does not exist keeps the case it was given.
  std::filesystem::path resolve(const std::string& name) const;

  // The whole file.
  std::vector<std::uint8_t> read(const std::string& name) const;
  // The file up to `limit` bytes; what lies beyond is not read.
  std::vector<std::uint8_t> read(const std::string& name, std::size_t limit) const;
  // The same into `into`, whose room is kept: files read one after another
  // into one string are held in one piece of memory. `into` is empty after a
  // failure.
  void read(const std::string& name, std::size_t limit, std::string& into) const;
  // Replaces the file whole; every file the system writes goes this way (data
  // files, pictures, printed pages). A temporary file beside it
  // (".volirex-PID-N.tmp"), written in one go, flushed, renamed onto the name.
  // On a failure the old file is untouched and the temporary one gone; a
  // signal that would end the program meanwhile waits until the file is in
  // place or the temporary one removed, and a write past the file-size limit
  // fails as a full disk (61) instead of ending the program. Temporary files
  // of programs that died before they could remove theirs go at the next
  // write in their folder.
  void write(const std::string& name, const std::vector<std::uint8_t>& bytes,
             Durability durability = Durability::lasting, Placing placing = Placing::replace) const;
  bool exists(const std::string& name) const;
  // Whether two names stand for the same host file (missing ones compared
  // by path); false when either is a bad name.
  bool same_file(const std::string& a, const std::string& b) const;
  // Whether a name stands for a file of the polar library (drive L: unless
  // VOLIREX_DRIVE_L names a folder of the pilot's), which is shared by every
  // folder and shipped with the programs: read-only to the screens.
  bool in_library(const std::string& name) const;
  // Opens the file for reading and closes it again; raises what the open raises.
  void check_readable(const std::string& name) const;
  void remove(const std::string& name) const;
  // The files matching a pattern such as "A:*.VLX" ("*" and "?", ignoring
  // case), as text lines for the screen in the platform's own form.
  std::vector<std::string> list(const std::string& pattern) const;

  // Test seams: called before each write call with the bytes written so far
  // (a Failure thrown there fails the write); the most bytes one write call
  // passes, 0 for the whole file at once (a disk failing half-way).
  std::function<void(std::size_t)> write_fault;
  std::size_t write_chunk = 0;
  // Called after a write or a removal has succeeded (a backend whose files
  // live in a store of their own makes them last there).
  std::function<void()> changed;

  // Names as a shell gives them, for the command-line tools: a host path,
  // relative to the current directory or absolute, taken exactly as it is.
  // The screens keep the DOS rules above.
  bool hostPaths = false;
};

// One session per folder: takes the lock of the folder that holds the
// working file, for as long as the process lives (hand-overs included).
// False when another process holds it; true also where the folder takes no
// lock.
bool hold_folder_session(const FileSystem& files, const std::string& workFile);

// A tool's share of the lock of the folder that holds `file`, for as long as
// it lives: not had while a session works there (it holds the lock whole).
// Tools writing into one folder side by side share it; a session starting
// meanwhile finds the folder taken, as for another session. Had also where
// the folder takes no lock.
class FolderShare {
 public:
  FolderShare(const FileSystem& files, const std::string& file);
  ~FolderShare();
  FolderShare(const FolderShare&) = delete;
  FolderShare& operator=(const FolderShare&) = delete;
  bool had() const { return had_; }

 private:
  int fd_ = -1;
  bool had_ = true;
};

// The end of a command-line tool: standard output flushed and checked. A
// failed write or flush is one line on stderr and status 3; otherwise the
// status given.
int finish_standard_output(const char* program, int status);

// What a tool tells the pilot about a file the host refuses, by failure
// number ("no such file").
std::string file_problem(const Failure& f);

// Reads fields off the bytes of a file; reading past the end fails with 62.
class ByteReader {
 public:
  explicit ByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  std::string text(std::size_t count);
  float single();  // 4 bytes, least significant first
  std::size_t remaining() const { return bytes_.size() - pos_; }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t pos_ = 0;
};

// Appends fields in the same layout.
void append_single(std::vector<std::uint8_t>& out, float value);
void append_text(std::vector<std::uint8_t>& out, const std::string& text);

// The drive of the polar library when the pilot has not given it a folder.
constexpr char kLibraryDrive = 'L';

// The folder of the polar library: "library" beside the program in a build,
// share/volirex/library of an installation, /library in the page.
std::filesystem::path library_folder();

}  // namespace vx
