#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#ifndef __EMSCRIPTEN__
#include <iostream>
#endif
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "platform/cp437.h"
#include "platform/failure.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr int kNotFound = 53;
constexpr int kInputPastEnd = 62;
constexpr int kBadName = 64;
constexpr int kPermission = 70;
constexpr int kAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kDeviceIo = 57;
constexpr int kDiskFull = 61;
constexpr int kDeviceUnavailable = 68;
constexpr int kFileExists = 58;

bool is_separator(char c) { return c == '\\' || c == '/'; }

std::string strip_trailing_spaces(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Upper case in code page 437: ASCII and the accented letters that have both
// cases in the code page.
unsigned char fold(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 130: return 144;  // é É
    case 135: return 128;  // ç Ç
    case 129: return 154;  // ü Ü
    case 132: return 142;  // ä Ä
    case 134: return 143;  // å Å
    case 145: return 146;  // æ Æ
    case 148: return 153;  // ö Ö
    case 164: return 165;  // ñ Ñ
    default: return c;
  }
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(fold(static_cast<unsigned char>(c)));
  return s;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && upper(a) == upper(b);
}

// "*" any run of characters, "?" exactly one; case ignored.
bool matches(const std::string& pattern, const std::string& name) {
  std::string p = upper(pattern), n = upper(name);
  std::size_t pi = 0, ni = 0, star = std::string::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

fs::path as_directory(const fs::path& dir) { return dir.empty() ? fs::path(".") : dir; }

bool is_host_directory(const fs::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The one place where host errors become failure numbers. A missing entry is
// a missing file when its directory is there, otherwise a missing path.
int failure_number(int err, const fs::path& path) {
  switch (err) {
    case ENOENT:
      return is_host_directory(as_directory(path.parent_path())) ? kNotFound : kPathNotFound;
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EISDIR:
      return kAccess;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the file-size limit: full, as far as this file goes
      return kDiskFull;
    case ENAMETOOLONG:
    case EILSEQ:
      return kBadName;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
    default:
      return kDeviceIo;
  }
}

[[noreturn]] void raise_errno(int err, const fs::path& path) {
  raise_failure(failure_number(err, path), path.string() + ": " + std::strerror(err));
}

// The names in a directory that code page 437 can spell, as (host name,
// code page 437 name), in sorted order of the host names. Empty when the
// directory cannot be read.
std::vector<std::pair<std::string, std::string>> entries(const fs::path& dir) {
  std::vector<std::pair<std::string, std::string>> out;
  DIR* d = ::opendir(as_directory(dir).c_str());
  if (!d) return out;
  while (const dirent* e = ::readdir(d)) {
    std::string host = e->d_name;
    if (host == "." || host == "..") continue;
    if (auto cp = utf8_to_cp437(host)) out.emplace_back(std::move(host), std::move(*cp));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

// The host name of a component in dir: the exact name first, otherwise the
// first in sorted order that differs only in case.
std::optional<std::string> find_entry(const fs::path& dir, const std::string& component) {
  auto list = entries(dir);
  for (const auto& [host, cp] : list)
    if (cp == component) return host;
  for (const auto& [host, cp] : list)
    if (same_ignoring_case(cp, component)) return host;
  return std::nullopt;
}

// A DOS name as host path. An empty name stands for the drive's directory
// when allowed (the directory part of a listing), and is a bad name otherwise.
fs::path resolve_name(const std::string& name, bool allow_empty) {
  std::string s = strip_trailing_spaces(name);
  if (s.empty() && !allow_empty) raise_failure(kBadName, "empty file name");

  fs::path base;  // empty: the current directory
  std::size_t pos = 0;
  if (s.size() >= 2 && s[1] == ':' &&
      ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
    char drive = static_cast<char>(fold(static_cast<unsigned char>(s[0])));
    std::string var = std::string("VOLIREX_DRIVE_") + drive;
    if (const char* dir = std::getenv(var.c_str()); dir && *dir)
      base = dir;
    else if (drive == kLibraryDrive)
      base = library_folder();
    pos = 2;
  }
  // Without a directory of its own per drive, the top of a drive and its
  // current directory are the same place.
  if (pos < s.size() && is_separator(s[pos])) ++pos;

  std::vector<std::string> components;
  if (pos < s.size()) {
    std::string rest = s.substr(pos);
    std::size_t start = 0;
    while (true) {
      std::size_t end = start;
      while (end < rest.size() && !is_separator(rest[end])) ++end;
      components.push_back(strip_trailing_spaces(rest.substr(start, end - start)));
      if (end == rest.size()) break;
      start = end + 1;
    }
  }

  fs::path out = base;
  bool looking = true;  // stops at the first component that does not exist
  for (std::size_t i = 0; i < components.size(); ++i) {
    const std::string& c = components[i];
    if (c.empty()) {
      if (i + 1 == components.size() && i > 0) break;  // "VOL\": the directory itself
      raise_failure(kBadName, name);
    }
    if (c == ".") continue;
    if (c == "..") raise_failure(kBadName, name);  // a typed name stays inside its drive
    for (unsigned char ch : c)
      if (ch < 32 || ch == 255 || ch == ':' || ch == '*' || ch == '?') raise_failure(kBadName, name);

    std::optional<std::string> host;
    if (looking) host = find_entry(out, c);
    if (host) {
      out /= *host;
    } else {
      looking = false;
      out /= cp437_to_utf8(c);
    }
  }
  return as_directory(out);
}

// Opens an existing regular file for reading.
int open_for_reading(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) raise_errno(errno, path);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    raise_errno(err, path);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    raise_failure(kAccess, path.string() + ": not a file");
  }
  return fd;
}

const std::string kTemporaryStart = ".volirex-";
const std::string kTemporaryEnd = ".tmp";

std::string temporary_name() {
  static std::atomic<unsigned> counter{0};
  return kTemporaryStart + std::to_string(::getpid()) + "-" + std::to_string(counter++) + kTemporaryEnd;
}

// The process that made a temporary file of ours (".volirex-PID-N.tmp"), or
// 0 for any other name.
pid_t temporary_owner(const std::string& name) {
  if (name.size() <= kTemporaryStart.size() + kTemporaryEnd.size() || name.rfind(kTemporaryStart, 0) != 0 ||
      name.compare(name.size() - kTemporaryEnd.size(), kTemporaryEnd.size(), kTemporaryEnd) != 0)
    return 0;
  const std::string middle =
      name.substr(kTemporaryStart.size(), name.size() - kTemporaryStart.size() - kTemporaryEnd.size());
  const std::size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() || dash > 9) return 0;
  for (std::size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return 0;
  return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

#ifndef __EMSCRIPTEN__
// Temporary files left in dir by writers that died before removing theirs
// (a kill, a crash, a machine that stopped): their process is gone.
void remove_stale_temporaries(const fs::path& dir) {
  // Once a folder in a run: later writes there are this run's, and every
  // hand-over need not list the folder again.
  static std::set<std::string> cleared;
  if (!cleared.insert(as_directory(dir).string()).second) return;
  DIR* d = ::opendir(as_directory(dir).c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    const pid_t owner = temporary_owner(e->d_name);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    (void)::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

// While a file is replaced, the signals that end a program wait, so that
// none leaves the temporary file behind: they arrive as the guard goes, with
// the file in place or the temporary one removed. A write past the file-size
// limit fails (61) instead of ending the program.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &oldMask_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &oldFileSize_);
  }
  ~SignalsHeld() {
    ::sigaction(SIGXFSZ, &oldFileSize_, nullptr);
    ::sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t oldMask_;
  struct sigaction oldFileSize_ {};
};
#else
// The browser has neither signals nor other processes.
void remove_stale_temporaries(const fs::path&) {}
struct SignalsHeld {};
#endif

// The host refuses to let us change this file (read-only file, directory or medium).
void check_writable(const fs::path& path) {
  if (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
    raise_errno(errno, path);
}

// Gives the finished temporary file the target's name only where nothing has
// that name: taken meanwhile, it fails with 58 and the temporary file stays
// for the caller to remove.
void place_under_new_name(const fs::path& temp, const fs::path& target) {
#ifdef __EMSCRIPTEN__
  // One page, one program: nothing else makes a name between the two calls.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) raise_failure(kFileExists, target.string() + ": already there");
  if (::rename(temp.c_str(), target.c_str()) != 0) raise_errno(errno, target);
#else
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EEXIST) raise_failure(kFileExists, target.string() + ": already there");
  if (errno != EINVAL && errno != ENOSYS) raise_errno(errno, target);
  // A file system without that rename: a second link fails as surely on a
  // name that is taken.
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return;
  }
  if (errno == EEXIST) raise_failure(kFileExists, target.string() + ": already there");
  if (errno != EPERM && errno != ENOTSUP) raise_errno(errno, target);
  // Nor links: a look first, as close to the rename as it goes.
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) raise_failure(kFileExists, target.string() + ": already there");
  if (::rename(temp.c_str(), target.c_str()) != 0) raise_errno(errno, target);
#endif
}

}  // namespace

fs::path library_folder() {
#ifdef __EMSCRIPTEN__
  return "/library";
#else
  std::string exe(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return "library";
  exe.resize(static_cast<std::size_t>(n));
  const fs::path folder = fs::path(exe).parent_path();
  std::error_code ec;
  if (fs::is_directory(folder / "library", ec)) return folder / "library";
  return (folder.parent_path() / "share" / "volirex" / "library").lexically_normal();
#endif
}

fs::path FileSystem::resolve(const std::string& name) const {
  if (!hostPaths) return resolve_name(name, false);
  if (name.empty()) raise_failure(kBadName, "empty file name");
  if (name.find('\0') != std::string::npos) raise_failure(kBadName, "a file name with a NUL character");
  return fs::path(name);
}

std::vector<std::uint8_t> FileSystem::read(const std::string& name) const {
  return read(name, static_cast<std::size_t>(-1));
}

std::vector<std::uint8_t> FileSystem::read(const std::string& name, std::size_t limit) const {
  fs::path path = resolve(name);
  int fd = open_for_reading(path);
  std::vector<std::uint8_t> out;
  std::uint8_t buffer[4096];
  while (out.size() < limit) {
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      raise_errno(err, path);
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return out;
}

void FileSystem::read(const std::string& name, std::size_t limit, std::string& into) const {
  into.clear();
  fs::path path = resolve(name);
  int fd = open_for_reading(path);
  // Room for the whole file and one byte more, to see its end in one read.
  std::size_t room = 4096;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) room = static_cast<std::size_t>(st.st_size) + 1;
  std::size_t got = 0;
  while (got < limit) {
    if (got == into.size()) into.resize(std::min(limit, std::max(room, 2 * got)));
    ssize_t n = ::read(fd, into.data() + got, into.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      into.clear();
      raise_errno(err, path);
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  into.resize(got);
}

void FileSystem::write(const std::string& name, const std::vector<std::uint8_t>& bytes, Durability durability,
                       Placing placing) const {
  fs::path target = resolve(name);
  struct stat st;
  bool existed = false;
  if (placing == Placing::new_name) {
    // Not followed: a link, even one that leads nowhere, holds its name.
    if (::lstat(target.c_str(), &st) == 0) raise_failure(kFileExists, target.string() + ": already there");
    if (errno != ENOENT) raise_errno(errno, target);
  } else if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) raise_failure(kAccess, target.string() + ": not a file");
    existed = true;
    check_writable(target);
  } else if (errno != ENOENT) {
    raise_errno(errno, target);
  }

  fs::path dir = as_directory(target.parent_path());
  remove_stale_temporaries(dir);
  const SignalsHeld held;
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temp = dir / temporary_name();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && (errno != EEXIST || attempt > 100)) raise_errno(errno, target);
  }
  // The new file takes the place of the old one with the old one's permissions.
  if (existed) (void)::fchmod(fd, st.st_mode & 07777);

  try {
    std::size_t done = 0;
    while (done < bytes.size()) {
      if (write_fault) write_fault(done);
      const std::size_t left = bytes.size() - done;
      const std::size_t n = write_chunk > 0 ? std::min(write_chunk, left) : left;
      ssize_t w = ::write(fd, bytes.data() + done, n);
      if (w < 0) {
        if (errno == EINTR) continue;
        raise_errno(errno, target);
      }
      done += static_cast<std::size_t>(w);
    }
    // The data before the name: a crash then leaves the old file or the new
    // one, whole, never a new name over missing data.
    if (durability != Durability::scratch && ::fdatasync(fd) != 0) raise_errno(errno, target);
    int closing = fd;
    fd = -1;
    if (::close(closing) != 0) raise_errno(errno, target);
    if (placing == Placing::new_name)
      place_under_new_name(temp, target);
    else if (::rename(temp.c_str(), target.c_str()) != 0)
      raise_errno(errno, target);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }

  // The rename itself made durable; the file is already in place, so a
  // failure here changes nothing the pilot could act on.
  if (durability == Durability::lasting) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      (void)::fsync(dfd);
      ::close(dfd);
    }
  }
  if (changed) changed();
}

bool FileSystem::same_file(const std::string& a, const std::string& b) const {
  fs::path pa, pb;
  try {
    pa = resolve(a);
    pb = resolve(b);
  } catch (const Failure&) {
    return false;
  }
  struct stat sa, sb;
  if (::stat(pa.c_str(), &sa) == 0 && ::stat(pb.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Not there yet: the same path, ignoring case as the screens' names do.
  std::error_code ec;
  const std::string na = fs::absolute(pa, ec).lexically_normal().string();
  const std::string nb = fs::absolute(pb, ec).lexically_normal().string();
  return hostPaths ? na == nb : upper(na) == upper(nb);
}

bool FileSystem::in_library(const std::string& name) const {
  fs::path path;
  try {
    path = resolve(name);
  } catch (const Failure&) {
    return false;
  }
  std::error_code ec;
  const fs::path folder = fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec);
  if (ec) return false;
  const fs::path library = fs::weakly_canonical(fs::absolute(library_folder(), ec), ec);
  if (ec) return false;
  // The library's folder or one inside it.
  const fs::path rest = folder.lexically_relative(library);
  return !rest.empty() && *rest.begin() != "..";
}

bool FileSystem::exists(const std::string& name) const {
  fs::path path = resolve(name);
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void FileSystem::check_readable(const std::string& name) const {
  ::close(open_for_reading(resolve(name)));
}

void FileSystem::remove(const std::string& name) const {
  fs::path path = resolve(name);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) raise_errno(errno, path);
  if (S_ISDIR(st.st_mode)) raise_failure(kAccess, path.string() + ": a directory");
  if (S_ISREG(st.st_mode)) check_writable(path);
  if (::unlink(path.c_str()) != 0) raise_errno(errno, path);
  if (changed) changed();
}

std::vector<std::string> FileSystem::list(const std::string& pattern) const {
  std::string s = strip_trailing_spaces(pattern);
  std::size_t cut = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (is_separator(s[i])) cut = i + 1;
  if (cut == 0 && s.size() >= 2 && s[1] == ':') cut = 2;
  std::string mask = s.substr(cut);
  if (mask.empty()) mask = "*";

  fs::path dir = resolve_name(s.substr(0, cut), true);
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) raise_failure(kPathNotFound, dir.string());
  if (!S_ISDIR(st.st_mode)) raise_failure(kPathNotFound, dir.string() + ": not a directory");
  DIR* d = ::opendir(dir.c_str());
  if (!d) raise_errno(errno, dir / "*");
  ::closedir(d);

  std::vector<std::string> names;
  for (const auto& [host, cp] : entries(dir)) {
    if (host.front() == '.') continue;  // the host's hidden files, our temporary ones among them
    struct stat fst;
    if (::stat((dir / host).c_str(), &fst) != 0 || !S_ISREG(fst.st_mode)) continue;
    if (matches(mask, cp)) names.push_back(upper(cp));
  }
  std::sort(names.begin(), names.end());

  // Columns of 16; a long name takes as many columns as it needs. Lines stay
  // within 79 characters so that writing one never wraps onto the next row.
  constexpr std::size_t kColumn = 16, kWidth = 79;
  std::vector<std::string> lines;
  std::string line;
  for (std::string n : names) {
    if (n.size() > kWidth) n.resize(kWidth);
    if (!line.empty()) {
      std::size_t at = (line.size() / kColumn + 1) * kColumn;
      if (at + n.size() <= kWidth) {
        line.resize(at, ' ');
        line += n;
        continue;
      }
      lines.push_back(line);
    }
    line = n;
  }
  if (!line.empty()) lines.push_back(line);
  lines.push_back(std::to_string(names.size()) + " fichier(s)");
  return lines;
}

bool hold_folder_session(const FileSystem& files, const std::string& workFile) {
#ifdef __EMSCRIPTEN__
  (void)files;
  (void)workFile;
  return true;  // one page, one session: the browser has no other process
#else
  fs::path dir;
  try {
    dir = as_directory(files.resolve(workFile).parent_path());
  } catch (const Failure&) {
    return true;  // the working file's own failure will say what is wrong
  }
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return true;
  // The lock is the folder's own (no file is added to it), held by an open
  // descriptor kept until the process ends, which gives it back even after
  // a crash.
  static std::map<std::pair<dev_t, ino_t>, int> held;
  const auto key = std::make_pair(st.st_dev, st.st_ino);
  if (held.count(key)) return true;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    return err != EWOULDBLOCK;
  }
  held[key] = fd;
  return true;
#endif
}

FolderShare::FolderShare(const FileSystem& files, const std::string& file) {
#ifdef __EMSCRIPTEN__
  (void)files;
  (void)file;
#else
  fs::path dir;
  try {
    dir = as_directory(files.resolve(file).parent_path());
  } catch (const Failure&) {
    return;  // the write's own failure will say what is wrong
  }
  fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    had_ = errno != EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
#endif
}

FolderShare::~FolderShare() {
#ifndef __EMSCRIPTEN__
  if (fd_ >= 0) ::close(fd_);  // gives the share back
#endif
}

int finish_standard_output(const char* program, int status) {
  // The C++ stream writes through stdio: one flush empties both.
  errno = 0;
  bool failed = std::fflush(stdout) != 0;
  const int err = errno;
#ifndef __EMSCRIPTEN__
  // The page writes through stdio alone: the C++ streams, with every locale
  // facet they bring, stay out of its program.
  std::cout.flush();
  failed = failed || !std::cout.good();
#endif
  failed = failed || std::ferror(stdout);
  if (!failed) return status;
  // A write that failed while the output went on has left no errno behind.
  std::fprintf(stderr, "%s: standard output: %s\n", program, err != 0 ? std::strerror(err) : "write error");
  return status == 0 ? 3 : status;
}

std::string ByteReader::text(std::size_t count) {
  if (count > remaining()) raise_failure(kInputPastEnd, "end of file");
  std::string out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
  pos_ += count;
  return out;
}

float ByteReader::single() {
  if (remaining() < 4) raise_failure(kInputPastEnd, "end of file");
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | bytes_[pos_ + static_cast<std::size_t>(k)];
  pos_ += 4;
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void append_single(std::vector<std::uint8_t>& out, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(bits >> (8 * k)));
}

void append_text(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

std::string file_problem(const Failure& f) {
  switch (f.number()) {
    case 53: return "no such file";
    case 76: return "no such directory";
    case 70: return "permission denied";
    case 75: return "not a file";
    case 61: return "no space left";
    case 64: return "not a usable file name";
    case 55: return "not a VOLIREX data file, or one of an older version";
    case 62: return "shorter than a VOLIREX data file";
    default: return "input/output error (" + std::to_string(f.number()) + ")";
  }
}

}  // namespace vx
