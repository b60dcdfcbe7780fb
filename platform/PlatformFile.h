#pragma once
// File access for the whole program. Every path that comes from code or data
// passes through ResolvePath: '\' separators become '/', and a component whose
// exact name is missing is matched case-insensitively against the directory,
// as the data was authored on a case-blind file system.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);
bool DirectoryExists(std::string_view path);
bool DeleteFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);
bool CreateDirectory(std::string_view path);
// Size in bytes, or -1 when the file cannot be found.
int64_t GetFileSize(std::string_view path);

// Reads the whole file; false (and out left empty) when it cannot be read.
bool ReadWholeFile(std::string_view path, std::vector<uint8_t>& out);
// Writes through a temporary file ("<path>.tmp<pid>") and a rename, then
// syncs the folder, so a crash mid-write leaves the previous file intact and
// a power cut after the call does not lose the new one. False with errno
// saying why.
bool WriteWholeFileAtomic(std::string_view path, const void* data, size_t size);
// Removes the temporaries of WriteWholeFileAtomic for path that a process
// killed mid-write left behind: those whose process is no longer running
// (a running copy's is kept, it may be writing). Answers how many went.
int RemoveDeadTemporaries(std::string_view path);

// Creates a file that must not exist yet, in one step (O_CREAT | O_EXCL), so
// that of several processes racing for one name exactly one gets it: a
// cross-process claim. A file whose contents could not be written is
// removed again and reported as Failed.
enum class ExclusiveCreate { Created, AlreadyExists, Failed };
ExclusiveCreate CreateFileExclusive(std::string_view path, const void* data, size_t size);

// Names (not paths) of the entries of a directory matching a pattern whose
// last component may hold '*' and '?' wildcards, matched case-insensitively.
// "data\\*.ini" lists the ini files of data. Directories are listed only when
// includeDirectories is set. Sorted by name.
std::vector<std::string> ListDirectory(std::string_view pattern, bool includeDirectories = false);
bool WildcardMatch(std::string_view pattern, std::string_view name);

enum class FileMode { Read, CreateWrite, ReadWrite, Append };

class CFile {
public:
  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  CFile(CFile&& other) noexcept;
  CFile& operator=(CFile&& other) noexcept;

  bool Open(std::string_view path, FileMode mode);
  void Close();
  bool IsOpen() const { return iFd >= 0; }
  // Bytes read or written; -1 on error.
  int64_t Read(void* dst, size_t size);
  int64_t Write(const void* src, size_t size);
  bool Seek(int64_t offset);  // from the start
  int64_t Tell() const;
  int64_t Size() const;

private:
  int iFd = -1;
};

// A read-only or copy-on-write view of a whole file.
class CMappedFile {
public:
  CMappedFile() = default;
  ~CMappedFile();
  CMappedFile(const CMappedFile&) = delete;
  CMappedFile& operator=(const CMappedFile&) = delete;

  bool Map(std::string_view path, bool copyOnWrite);
  void Unmap();
  uint8_t* Data() const { return pData; }
  size_t Size() const { return uSize; }

private:
  uint8_t* pData = nullptr;
  size_t uSize = 0;
};

std::string GetWorkingDirectory();
bool SetWorkingDirectory(std::string_view path);
// Folder of the running executable, from /proc/self/exe.
std::string GetExecutableDirectory();
// $XDG_CONFIG_HOME or ~/.config
std::string GetUserConfigDirectory();
// $XDG_DATA_HOME or ~/.local/share
std::string GetUserDataDirectory();
// Makes the folder and any missing parents; true when it exists after.
bool CreateDirectories(std::string_view path);

}  // namespace plat
