/*
 * Does the program's file work through POSIX calls, on paths that ResolvePath has first fitted to
 * the names on disk. Whole-file reads, CFile in Read mode and mappings share
 * OpenRegularForReading, which turns away whatever is not a regular file. CFile and CMappedFile
 * each own one resource and release it before taking another. Failures come back as return values,
 * and several helpers save errno around their cleanup so that the caller sees the first cause.
 */
#include "platform/PlatformFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/PlatformDebug.h"

namespace plat {
namespace {

// stat follows links, so a link whose target is gone counts as missing.
bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds the entry of dir whose name equals name ignoring case.
bool FindCaseInsensitive(const std::string& dir, const std::string& name, std::string& found) {
  // When several names differ only in case, the first one the directory yields is taken; that
  // order is not sorted.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  bool ok = false;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(d);
  return ok;
}

const char* KindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

// Opened without blocking, so that a FIFO with no writer (or a device that
// waits) cannot hold the program in open; only a regular file is kept, and
// it reads as usual (O_NONBLOCK means nothing to a regular file).
int RefuseKind(const std::string& path, mode_t mode) {
  const std::string line =
      "File refused: '" + path + "' is " + KindOfFile(mode) + ", not a regular file; it is not read.\n";
  DebugOutput(line.c_str());
  // Set after the logging, whose own output calls may change errno.
  errno = S_ISDIR(mode) ? EISDIR : EINVAL;
  return -1;
}

int OpenRegularForReading(const std::string& path) {
  struct stat st;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A socket cannot be opened at all: it is named too.
    const int code = errno;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return RefuseKind(path, st.st_mode);
    // The stat above may have replaced the error of open.
    errno = code;
    return -1;
  }
  // The open descriptor is examined rather than the path, so the file checked is the file that
  // will be read.
  if (::fstat(fd, &st) != 0) {
    const int code = errno;
    ::close(fd);
    errno = code;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return RefuseKind(path, st.st_mode);
  }
  return fd;
}

}  // namespace

// An exact match is returned at once. Otherwise, with Data/Maps on disk, "data\maps\new.txt"
// becomes "Data/Maps/new.txt": both folders are corrected and the unknown last name stays as
// written, so a new file lands in the existing folder.
std::string ResolvePath(std::string_view path) {
  std::string p(path);
  std::replace(p.begin(), p.end(), '\\', '/');
  if (p.empty() || Exists(p)) return p;

  // Walk component by component, fixing the case of each missing one.
  std::string out;
  size_t pos = 0;
  if (p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool lost = false;
  // After the last component pos is p.size() + 1, which ends the loop. A trailing or doubled slash
  // gives an empty component, which is skipped.
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    std::string comp = p.substr(pos, next - pos);
    pos = next + 1;
    if (comp.empty()) continue;
    std::string candidate = out.empty() ? comp : (out.back() == '/' ? out + comp : out + "/" + comp);
    if (!lost && !Exists(candidate) && comp != "." && comp != "..") {
      std::string found;
      std::string dir = out.empty() ? "." : out;
      if (FindCaseInsensitive(dir, comp, found)) {
        candidate = out.empty() ? found : (out.back() == '/' ? out + found : out + "/" + found);
      } else {
        lost = true;  // the rest cannot exist; keep it as written
      }
    }
    out = candidate;
  }
  // The walk drops a trailing slash, so it is put back.
  if (!p.empty() && p.back() == '/' && (out.empty() || out.back() != '/')) out += '/';
  return out;
}

bool FileExists(std::string_view path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
  struct stat st;
  return ::stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(std::string_view path) { return ::unlink(ResolvePath(path).c_str()) == 0; }

bool RenameFile(std::string_view from, std::string_view to) {
  return ::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool CreateDirectory(std::string_view path) {
  std::string p = ResolvePath(path);
  return ::mkdir(p.c_str(), 0755) == 0 || errno == EEXIST;
}

int64_t GetFileSize(std::string_view path) {
  struct stat st;
  if (::stat(ResolvePath(path).c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out) {
  out.clear();
  CFile f;
  if (!f.Open(path, FileMode::Read)) return false;
  int64_t size = f.Size();
  if (size < 0) return false;
  if (size == 0) {
    // Files of /proc and /sys report a size of 0 whatever they hold, so a
    // file said to be empty is read in chunks until its end.
    uint8_t chunk[4096];
    for (;;) {
      int64_t n = f.Read(chunk, sizeof(chunk));
      if (n < 0) {
        out.clear();
        return false;
      }
      if (n == 0) return true;
      out.insert(out.end(), chunk, chunk + n);
    }
  }
  out.resize(static_cast<size_t>(size));
  // Read stops short only at the end of the file or on an error, so a different count means the
  // file shrank since Size or failed. No partial contents are handed out.
  if (f.Read(out.data(), out.size()) != size) {
    out.clear();
    return false;
  }
  return true;
}

namespace {

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
  // "d/a.txt" gives "d" and "/a.txt" gives "/", where cutting at the slash would leave nothing.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the temporary keeping the errno that made the write fail.
bool FailWrite(int fd, const std::string& tmp) {
  const int code = errno;
  // A caller that has already closed the descriptor passes −1.
  if (fd >= 0) ::close(fd);
  ::unlink(tmp.c_str());
  errno = code;
  return false;
}

// A file system that cannot sync a folder (EINVAL) has nothing to sync.
bool SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
  // close may change errno, which the caller of WriteWholeFileAtomic reads.
  const int code = errno;
  ::close(fd);
  errno = code;
  return ok;
}

}  // namespace

bool WriteWholeFileAtomic(std::string_view path, const void* data, size_t size) {
  std::string target = ResolvePath(path);
  // The temporary sits beside the target because rename cannot cross file systems. The process id
  // keeps two running copies apart and lets RemoveDeadTemporaries tell whose file it is.
  std::string tmp = target + ".tmp" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  while (left > 0) {
    // write may take only part of the data, so the loop moves on by what was taken; an interrupted
    // call is repeated.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailWrite(fd, tmp);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // incomplete contents.
  if (::fsync(fd) != 0) return FailWrite(fd, tmp);
  // Linux releases the descriptor even when close reports an error, so it must not be closed
  // again.
  if (::close(fd) != 0) return FailWrite(-1, tmp);
  // From here the new contents are in place: a false from the folder sync below does not mean the
  // old file is still there.
  if (::rename(tmp.c_str(), target.c_str()) != 0) return FailWrite(-1, tmp);
  // The rename is only lasting once the folder holding it is on the disk.
  return SyncFolder(FolderOf(target));
}

int RemoveDeadTemporaries(std::string_view path) {
  const std::string target = ResolvePath(path);
  const std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  // For "save.ini" the prefix is "save.ini.tmp", so "save.ini.tmp4711" is considered and
  // "save.ini.tmp4711x" is not.
  const std::string prefix = (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp";
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  std::vector<std::string> dead;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    // Nine digits stay below 2^31, so the number fits a pid_t.
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    // kill with 0 would address the caller's own process group instead of one process.
    if (pid <= 0) continue;
    // Alive, or alive under another user: kept.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    // Names are collected first and removed after the directory is closed, so that the listing
    // does not change while it is being read.
    dead.push_back(folder + "/" + name);
  }
  ::closedir(d);
  int removed = 0;
  for (const std::string& file : dead) removed += ::unlink(file.c_str()) == 0 ? 1 : 0;
  return removed;
}

ExclusiveCreate CreateFileExclusive(std::string_view path, const void* data, size_t size) {
  std::string target = ResolvePath(path);
  // The open itself claims the name, before any data is written, so a process told AlreadyExists
  // may still find the file incomplete.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return errno == EEXIST ? ExclusiveCreate::AlreadyExists : ExclusiveCreate::Failed;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(target.c_str());
      return ExclusiveCreate::Failed;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    ::unlink(target.c_str());
    return ExclusiveCreate::Failed;
  }
  return ExclusiveCreate::Created;
}

// Matches greedily and goes back only to the latest star. For "*.ini" and "a.b.ini" the star first
// stands for nothing, then grows to "a"; the dot matches but "b" is not "i", so the star grows on
// to "a.b" and the rest fits.
bool WildcardMatch(std::string_view pat, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  // Folds ASCII letters only; other bytes must match exactly.
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  while (n < name.size()) {
    if (p < pat.size() && (pat[p] == '?' || lower(pat[p]) == lower(name[n]))) {
      ++p;
      ++n;
    } else if (p < pat.size() && pat[p] == '*') {
      star = p++;
      // mark is where the text after the star is being tried, so the star covers the name up to
      // mark.
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      // The star takes one more character and the pattern after it starts again.
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  // The name is used up, so what is left of the pattern may only be stars, skipped above.
  return p == pat.size();
}

std::vector<std::string> ListDirectory(std::string_view pattern, bool includeDirectories) {
  std::string pat(pattern);
  std::replace(pat.begin(), pat.end(), '\\', '/');
  std::string dir, mask;
  size_t slash = pat.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    mask = pat;
  } else {
    dir = ResolvePath(pat.substr(0, slash + 1));
    mask = pat.substr(slash + 1);
  }
  // A pattern ending in a slash lists the whole folder.
  if (mask.empty()) mask = "*";
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string nm = e->d_name;
    if (nm == "." || nm == "..") continue;
    if (!WildcardMatch(mask, nm)) continue;
    std::string full = (dir.empty() ? std::string(".") : dir);
    if (full.back() != '/') full += '/';
    full += nm;
    struct stat st;
    // An entry that vanished since it was read, or a link without a target, is left out.
    if (::stat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode) && !includeDirectories) continue;
    names.push_back(nm);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

CFile::~CFile() { Close(); }

// The source gives up the descriptor, or its destructor would close it under the new owner.
CFile::CFile(CFile&& other) noexcept : iFd(other.iFd) { other.iFd = -1; }

CFile& CFile::operator=(CFile&& other) noexcept {
  // Without this test, moving a file onto itself would close it.
  if (this != &other) {
    Close();
    iFd = other.iFd;
    other.iFd = -1;
  }
  return *this;
}

bool CFile::Open(std::string_view path, FileMode mode) {
  // The old file is closed first, so a failed Open leaves the object closed rather than on the
  // earlier file.
  Close();
  std::string p = ResolvePath(path);
  int flags = O_RDONLY;
  switch (mode) {
    case FileMode::Read: flags = O_RDONLY; break;
    case FileMode::CreateWrite: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    // Unlike CreateWrite, this keeps what an existing file holds.
    case FileMode::ReadWrite: flags = O_RDWR | O_CREAT; break;
    case FileMode::Append: flags = O_WRONLY | O_CREAT | O_APPEND; break;
  }
  if (mode == FileMode::Read) {
    iFd = OpenRegularForReading(p);
    return iFd >= 0;
  }
  iFd = ::open(p.c_str(), flags | O_CLOEXEC, 0644);
  return iFd >= 0;
}

void CFile::Close() {
  if (iFd >= 0) ::close(iFd);
  iFd = -1;
}

// Loops until size bytes are in or the file ends, so a short count means the end. On an error the
// result is −1 even if some bytes were already stored in dst.
int64_t CFile::Read(void* dst, size_t size) {
  if (iFd < 0) return -1;
  size_t done = 0;
  uint8_t* p = static_cast<uint8_t*>(dst);
  while (done < size) {
    ssize_t n = ::read(iFd, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t CFile::Write(const void* src, size_t size) {
  if (iFd < 0) return -1;
  size_t done = 0;
  const uint8_t* p = static_cast<const uint8_t*>(src);
  while (done < size) {
    ssize_t n = ::write(iFd, p + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool CFile::Seek(int64_t offset) {
  if (iFd < 0 || offset < 0) return false;
  return ::lseek(iFd, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

int64_t CFile::Tell() const {
  if (iFd < 0) return -1;
  return static_cast<int64_t>(::lseek(iFd, 0, SEEK_CUR));
}

int64_t CFile::Size() const {
  struct stat st;
  if (iFd < 0 || ::fstat(iFd, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

CMappedFile::~CMappedFile() { Unmap(); }

bool CMappedFile::Map(std::string_view path, bool copyOnWrite) {
  Unmap();
  std::string p = ResolvePath(path);
  int fd = OpenRegularForReading(p);
  if (fd < 0) return false;
  struct stat st;
  // mmap refuses a length of 0, so an empty file counts as a failure here, though ReadWholeFile
  // accepts it.
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return false;
  }
  // Without copyOnWrite the pages are read-only, and writing through Data() would fault. With it,
  // changes stay in this process and never reach the file.
  int prot = copyOnWrite ? (PROT_READ | PROT_WRITE) : PROT_READ;
  // The mapping stays valid after the descriptor is closed.
  void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), prot, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (m == MAP_FAILED) return false;
  pData = static_cast<uint8_t*>(m);
  uSize = static_cast<size_t>(st.st_size);
  return true;
}

void CMappedFile::Unmap() {
  // munmap needs the mapped length, so uSize must stay as Map set it.
  if (pData) ::munmap(pData, uSize);
  pData = nullptr;
  uSize = 0;
}

std::string GetWorkingDirectory() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof(buf))) return std::string();
  return buf;
}

bool SetWorkingDirectory(std::string_view path) {
  return ::chdir(ResolvePath(path).c_str()) == 0;
}

std::string GetExecutableDirectory() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero; one byte is held back for it.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return GetWorkingDirectory();
  buf[n] = 0;
  std::string p(buf);
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : (slash == 0 ? std::string("/") : p.substr(0, slash));
}

std::string GetUserConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A variable that is set but empty counts as unset.
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config";
}

std::string GetUserDataDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share";
}

bool CreateDirectories(std::string_view path) {
  std::string p = ResolvePath(path);
  // Starts at 1 to pass over a leading slash. "a/b/c" makes "a", "a/b" and "a/b/c" in turn, since
  // mkdir creates one level at a time.
  for (size_t at = 1; at <= p.size(); ++at) {
    if (at != p.size() && p[at] != '/') continue;
    const std::string part = p.substr(0, at);
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the result is checked to
  // be a folder.
  return DirectoryExists(p);
}

}  // namespace plat
