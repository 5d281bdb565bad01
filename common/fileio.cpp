#include "common/fileio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "common/pathtext.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

// Every call into the operating system below goes through this macro, so
// that a test can compile this file with stand-ins of its own and make any
// of them fail.
#ifndef VANEMARK_SYSCALL
#define VANEMARK_SYSCALL(call) ::call
#endif

namespace vanemark {

EInOutError::EInOutError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}

namespace {

namespace fs = std::filesystem;

// Temporary files are ".vanemark-", 16 hex digits and ".tmp": 30 bytes
// beside a target of any name, and one pattern that only we use, so that
// the ones a killed writer left can be found and removed.
constexpr std::string_view kTemporaryPrefix = ".vanemark-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr size_t kTemporaryDigits = 16;

// A name that no other writer, in this process or another, picks at the
// same moment.
std::string TemporaryName() {
  static std::atomic<uint64_t> counter{0};
  static const uint64_t seed =
      (static_cast<uint64_t>(std::random_device{}()) << 32) ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // splitmix64: neighbouring counts give unrelated names.
  uint64_t tag = seed + 0x9E3779B97F4A7C15ULL * ++counter;
  tag = (tag ^ (tag >> 30)) * 0xBF58476D1CE4E5B9ULL;
  tag = (tag ^ (tag >> 27)) * 0x94D049BB133111EBULL;
  tag ^= tag >> 31;
  std::string name(kTemporaryPrefix);
  for (int shift = 60; shift >= 0; shift -= 4) name += "0123456789abcdef"[(tag >> shift) & 0xF];
  name += kTemporarySuffix;
  return name;
}

template <typename Char>
bool IsTemporaryName(std::basic_string_view<Char> name) {
  if (name.size() != kTemporaryPrefix.size() + kTemporaryDigits + kTemporarySuffix.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const Char c = name[i];
    if (i < kTemporaryPrefix.size()) {
      if (c != static_cast<Char>(kTemporaryPrefix[i])) return false;
    } else if (i < kTemporaryPrefix.size() + kTemporaryDigits) {
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    } else if (c != static_cast<Char>(kTemporarySuffix[i - kTemporaryPrefix.size() - kTemporaryDigits])) {
      return false;
    }
  }
  return true;
}

template <typename Char>
bool IsControl(Char c) {
  return static_cast<std::make_unsigned_t<Char>>(c) < 0x20;
}

// The path for a message, in the program's text bytes (TextOfPath):
// control characters (a NUL among them) would cut or garble the text of an
// error box, so each shows as "?".
std::string Quoted(const fs::path& path) {
  std::string text = TextOfPath(path);
  for (char& c : text) {
    if (IsControl(c)) c = '?';
  }
  return "\"" + text + "\"";
}

[[noreturn]] void FailWith(const fs::path& path, const std::string& reason, int code) {
  throw EInOutError("Cannot write file " + Quoted(path) + ": " + reason, code);
}

#ifdef _WIN32

std::string SystemMessage(DWORD code) {
  char* buffer = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = size ? std::string(buffer, size) : "error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

[[noreturn]] void Fail(const fs::path& path, DWORD code) {
  FailWith(path, SystemMessage(code), static_cast<int>(code));
}

constexpr int kInvalidName = ERROR_INVALID_NAME;
constexpr int kNotRegular = ERROR_ACCESS_DENIED;
constexpr int kTooManyLinks = ERROR_CANT_RESOLVE_FILENAME;

#else

[[noreturn]] void Fail(const fs::path& path, int code) { FailWith(path, std::strerror(code), code); }

constexpr int kInvalidName = EINVAL;
constexpr int kNotRegular = EINVAL;
constexpr int kTooManyLinks = ELOOP;

#endif

// A NUL would end the path early and another file would be written; a
// control character in a name is refused by Windows anyway and shows
// garbled wherever the name is shown. Folders above are taken as they are.
void CheckPathText(const fs::path& path) {
  if (path.native().find(fs::path::value_type{0}) != fs::path::string_type::npos) {
    FailWith(path, "the path holds a NUL character", kInvalidName);
  }
  const fs::path name = path.filename();
  for (const auto c : name.native()) {
    if (IsControl(c)) FailWith(path, "the file name holds a control character", kInvalidName);
  }
}

// The file that writing to `path` changes: a symbolic link stays, and the
// file it points to (through any chain of links) is replaced.
fs::path FollowLinks(const fs::path& path) {
  fs::path at = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error)) || error) return at;
    const fs::path to = fs::read_symlink(at, error);
    if (error) return at;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  Fail(path, kTooManyLinks);
}

fs::path FolderOf(const fs::path& target) {
  const fs::path folder = target.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Bytes gathered before they go to the file: few system calls for many
// small pieces, and a bound on the memory a long file takes.
constexpr size_t kBufferSize = size_t{1} << 20;
// How much of a file is written before it is sent on to the disk.
[[maybe_unused]] constexpr long long kWriteBehind = 8LL << 20;

}  // namespace

void WriteFileAtomically(const fs::path& path, const std::string& bytes, TReplacingFile::tStale stale) {
  TReplacingFile file(path, stale);
  file.Write(bytes);
  file.Commit();
}

void TReplacingFile::Write(std::string_view bytes) {
  CheckOpen();
  if (buffer_.size() + bytes.size() <= kBufferSize) {
    buffer_ += bytes;
    return;
  }
  if (!buffer_.empty()) {
    WriteOut(buffer_);
    buffer_.clear();
  }
  if (bytes.size() < kBufferSize) {
    buffer_ += bytes;
  } else {
    WriteOut(bytes);  // a large piece goes out without a copy
  }
}

void TReplacingFile::CheckOpen() const {
  if (!open_) throw std::logic_error("TReplacingFile used after it failed or was committed");
}

#ifdef _WIN32

namespace {

// Removes our temporary files that no writer holds: a writer keeps its file
// open, which stops DeleteFile, until just before it renames it, and a file
// that was written to within the last minute is left for a later write.
void RemoveStaleTemporaries(const fs::path& folder) {
  WIN32_FIND_DATAW found;
  const fs::path pattern = folder / (std::wstring(L".vanemark-*.tmp"));
  HANDLE search = VANEMARK_SYSCALL(FindFirstFileW)(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  const uint64_t minute = 60ULL * 10000000ULL;  // in 100 ns
  do {
    if (!IsTemporaryName(std::wstring_view(found.cFileName))) continue;
    if (ticks(now) - ticks(found.ftLastWriteTime) < minute) continue;
    VANEMARK_SYSCALL(DeleteFileW)((folder / found.cFileName).c_str());
  } while (VANEMARK_SYSCALL(FindNextFileW)(search, &found));
  FindClose(search);
}

}  // namespace

TReplacingFile::TReplacingFile(const fs::path& path, tStale stale) : path_(path) {
  CheckPathText(path);
  target_ = FollowLinks(path);
  const fs::path folder = FolderOf(target_);

  const DWORD attributes = VANEMARK_SYSCALL(GetFileAttributesW)(target_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) Fail(path, ERROR_ACCESS_DENIED);
    if (attributes & FILE_ATTRIBUTE_DEVICE) FailWith(path, "it is not a regular file", kNotRegular);
    // What a plain write meets: a read-only file is refused (said outright,
    // since not every system that runs Windows programs refuses the open
    // below), and so is one that another program is writing.
    if (attributes & FILE_ATTRIBUTE_READONLY) Fail(path, ERROR_ACCESS_DENIED);
    HANDLE probe = VANEMARK_SYSCALL(CreateFileW)(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) Fail(path, GetLastError());
    CloseHandle(probe);
  } else if (const DWORD error = GetLastError();
             error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    Fail(path, error);
  }

  if (stale == tStale::Remove) RemoveStaleTemporaries(folder);

  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path name = folder / TemporaryName();
    // Others may read the file while we write it, not write or delete it.
    HANDLE file = VANEMARK_SYSCALL(CreateFileW)(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = file;
      name_ = name;
      open_ = true;
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS) Fail(path, GetLastError());
  }
  Fail(path, ERROR_FILE_EXISTS);
}

TReplacingFile::~TReplacingFile() {
  if (handle_ != nullptr) CloseHandle(handle_);
  if (!name_.empty()) VANEMARK_SYSCALL(DeleteFileW)(name_.c_str());
}

void TReplacingFile::Abandon(int code) {
  if (handle_ != nullptr) CloseHandle(handle_);
  handle_ = nullptr;
  if (!name_.empty()) VANEMARK_SYSCALL(DeleteFileW)(name_.c_str());
  name_.clear();
  open_ = false;
  std::string().swap(buffer_);
  Fail(path_, static_cast<DWORD>(code));
}

void TReplacingFile::WriteOut(std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    DWORD chunk = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, kBufferSize));
    if (!VANEMARK_SYSCALL(WriteFile)(handle_, bytes.data() + written, want, &chunk, nullptr)) {
      Abandon(static_cast<int>(GetLastError()));
    }
    written += chunk;
  }
}

void TReplacingFile::Commit() {
  CheckOpen();
  WriteOut(buffer_);
  std::string().swap(buffer_);
  if (!VANEMARK_SYSCALL(FlushFileBuffers)(handle_)) Abandon(static_cast<int>(GetLastError()));
  const BOOL closed = VANEMARK_SYSCALL(CloseHandle)(handle_);
  handle_ = nullptr;
  if (!closed) Abandon(static_cast<int>(GetLastError()));
  if (!VANEMARK_SYSCALL(MoveFileExW)(name_.c_str(), target_.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Abandon(static_cast<int>(GetLastError()));
  }
  name_.clear();
  open_ = false;
}

#else

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes our temporary files that no writer holds any more: ones left by a
// writer that was killed, or lost its power, before it renamed its file. A
// live writer holds a lock on its file from before the file has a name
// until after the rename, so a file whose lock we get is stale.
void RemoveStaleTemporaries(const fs::path& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryName(std::string_view(entry->d_name))) continue;
    const fs::path name = folder / entry->d_name;
    const int fd =
        VANEMARK_SYSCALL(open)(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat there {};
    if (VANEMARK_SYSCALL(fstat)(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == me &&
        VANEMARK_SYSCALL(flock)(fd, LOCK_EX | LOCK_NB) == 0 &&
        VANEMARK_SYSCALL(lstat)(name.c_str(), &there) == 0 && SameFile(held, there)) {
      VANEMARK_SYSCALL(unlink)(name.c_str());
    }
    VANEMARK_SYSCALL(close)(fd);
  }
  ::closedir(listing);
}

// An unnamed file in the folder (Linux's O_TMPFILE), which vanishes with
// us if we are killed before it gets its name: its descriptor, or -1 where
// the file system or the system has none.
int OpenUnnamed(const fs::path& path, const fs::path& folder) {
#ifdef O_TMPFILE
  // Naming it later goes through /proc; without /proc it gets a name now.
  static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
  if (!canName) return -1;
  const int fd = VANEMARK_SYSCALL(open)(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Not supported by the file system, or (EISDIR) unknown to the kernel.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return -1;
    Fail(path, errno);
  }
  // A lock that a cleaner can't take, before the file has any name. A file
  // system without locks still gets the file written, unguarded.
  VANEMARK_SYSCALL(flock)(fd, LOCK_EX);
  return fd;
#else
  (void)path, (void)folder;
  return -1;
#endif
}

// A new file of our pattern in the folder, locked: its descriptor.
int OpenNamed(const fs::path& path, const fs::path& folder, fs::path& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = folder / TemporaryName();
    const int fd =
        VANEMARK_SYSCALL(open)(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      Fail(path, errno);
    }
    // Locked at once. A cleaner that came in between took the file for a
    // stale one and removed it: then the name is gone, and another is taken.
    VANEMARK_SYSCALL(flock)(fd, LOCK_EX);
    struct stat mine {};
    struct stat there {};
    if (VANEMARK_SYSCALL(fstat)(fd, &mine) == 0 && VANEMARK_SYSCALL(lstat)(candidate.c_str(), &there) == 0 &&
        SameFile(mine, there)) {
      name = candidate;
      return fd;
    }
    VANEMARK_SYSCALL(close)(fd);
  }
  Fail(path, EEXIST);
}

// Gives the unnamed file `fd` a name of our pattern, so that it can be
// renamed over the target (a link can't replace a file): 0, or errno.
int NameUnnamed(const fs::path& folder, int fd, fs::path& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = folder / TemporaryName();
    if (VANEMARK_SYSCALL(linkat)(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
        0) {
      name = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace

TReplacingFile::TReplacingFile(const fs::path& path, tStale stale) : path_(path) {
  CheckPathText(path);
  target_ = FollowLinks(path);
  const fs::path folder = FolderOf(target_);

  bool replacing = false;
  struct stat old {};
  if (VANEMARK_SYSCALL(stat)(target_.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) Fail(path, EISDIR);
    // A FIFO or a device is never opened (a FIFO would block) nor replaced.
    if (!S_ISREG(old.st_mode)) FailWith(path, "it is not a regular file", kNotRegular);
    // Opened for writing, without truncating, as a plain write would open
    // it: whatever the system would refuse such a write (a read-only file,
    // a read-only file system) it refuses here, rather than being gone
    // round by the rename. For the superuser that is what stops even it.
    const int probe = VANEMARK_SYSCALL(open)(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) Fail(path, errno);
    VANEMARK_SYSCALL(close)(probe);
    replacing = true;
  } else if (errno != ENOENT) {
    Fail(path, errno);
  }

  if (stale == tStale::Remove) RemoveStaleTemporaries(folder);

  fd_ = OpenUnnamed(path, folder);
  if (fd_ < 0) fd_ = OpenNamed(path, folder, name_);
  open_ = true;
  // A replaced file keeps its permissions.
  if (replacing && VANEMARK_SYSCALL(fchmod)(fd_, old.st_mode & 07777) != 0) Abandon(errno);
}

TReplacingFile::~TReplacingFile() {
  if (!name_.empty()) VANEMARK_SYSCALL(unlink)(name_.c_str());  // still under our lock
  if (fd_ >= 0) VANEMARK_SYSCALL(close)(fd_);
  if (lockFd_ >= 0) VANEMARK_SYSCALL(close)(lockFd_);
}

void TReplacingFile::Abandon(int code) {
  if (!name_.empty()) VANEMARK_SYSCALL(unlink)(name_.c_str());
  name_.clear();
  if (fd_ >= 0) VANEMARK_SYSCALL(close)(fd_);
  fd_ = -1;
  if (lockFd_ >= 0) VANEMARK_SYSCALL(close)(lockFd_);
  lockFd_ = -1;
  open_ = false;
  std::string().swap(buffer_);
  Fail(path_, code);
}

void TReplacingFile::WriteOut(std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t chunk = VANEMARK_SYSCALL(write)(fd_, bytes.data() + written, bytes.size() - written);
    if (chunk < 0) {
      if (errno == EINTR) continue;
      Abandon(errno);
    }
    written += static_cast<size_t>(chunk);
  }
  written_ += static_cast<long long>(bytes.size());
#ifdef __linux__
  // A large file goes on to the disk while the rest is still being made,
  // so that the fsync of Commit waits for little more than its end. Only a
  // start: that fsync reports whatever fails.
  if (written_ - sent_ >= kWriteBehind) {
    sync_file_range(fd_, sent_, written_ - sent_, SYNC_FILE_RANGE_WRITE);
    // The stretch before it, sent on a while ago, is on the disk by now,
    // or soon: waiting for it keeps the dirty pages few.
    if (sent_ >= kWriteBehind) {
      sync_file_range(fd_, 0, sent_,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
    sent_ = written_;
  }
#endif
}

void TReplacingFile::Commit() {
  CheckOpen();
  WriteOut(buffer_);
  std::string().swap(buffer_);
  // The data is on disk before the rename, so after a crash the path holds
  // either the old file or the new one, each whole. (Syncing the folder as
  // well would only make the new name itself durable sooner, at twice the
  // cost of the whole write.)
  if (VANEMARK_SYSCALL(fsync)(fd_) != 0) Abandon(errno);
  if (name_.empty()) {
    if (const int error = NameUnnamed(FolderOf(target_), fd_, name_)) Abandon(error);
  }
  // Closing can report a failed write (on network file systems); the lock
  // stays with the second descriptor until the file is renamed.
  lockFd_ = VANEMARK_SYSCALL(dup)(fd_);
  if (lockFd_ < 0) Abandon(errno);
  const int closed = VANEMARK_SYSCALL(close)(fd_);
  fd_ = -1;
  if (closed != 0) Abandon(errno);
  if (VANEMARK_SYSCALL(rename)(name_.c_str(), target_.c_str()) != 0) Abandon(errno);
  name_.clear();
  VANEMARK_SYSCALL(close)(lockFd_);
  lockFd_ = -1;
  open_ = false;
}

#endif

}  // namespace vanemark
