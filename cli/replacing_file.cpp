/*
 * Gathers output in buffer_, passes it through Flush to a new file beside the target, and gives
 * that file the target's name only in Commit. Two members carry the state: open_ says there is a
 * handle to close, and a non-empty temporary_ says there is a file to remove. Fail and the
 * destructor clean up by these two alone, so each step has to keep them true. Windows and POSIX
 * have separate bodies for the same sequence, so a change to one usually needs its match in the
 * other.
 */
#include "cli/replacing_file.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "common/fileio.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vanemark {

namespace {

constexpr size_t kBufferSize = 1 << 20;

// Only the last part of the path changes, so the file stays in the target's folder and the later
// rename does not have to cross file systems.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  static std::mt19937_64 random(
      std::random_device{}() ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
  static const char kHex[] = "0123456789abcdef";
  std::string name = ".vanemark-";
  // Sixteen digits of four bits use up the 64-bit tag, lowest digit first: a tag ending in 2f
  // starts the name's digits with "f2".
  for (unsigned long long tag = random(), i = 0; i < 16; ++i, tag >>= 4) name += kHex[tag & 15];
  std::filesystem::path temporary = target;
  temporary.replace_filename(name + ".tmp");
  return temporary;
}

#ifdef _WIN32
std::string SystemMessage(DWORD code) {
  char* buffer = nullptr;
  // With ALLOCATE_BUFFER the call stores the address of a buffer of its own in `buffer`, hence the
  // cast, and LocalFree must release it. The system's text ends in a full stop and line break,
  // which are trimmed so that it can close our own message.
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = size ? std::string(buffer, size) : "error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && std::strchr("\r\n. ", text.back()) != nullptr) text.pop_back();
  return text;
}
#endif

}  // namespace

// Cleans up by itself because a throw from the constructor runs no destructor. Resetting open_ and
// temporary_ keeps the destructor from closing or deleting a second time when a later method
// fails.
void TReplacingFile::Fail(int code) {
#ifdef _WIN32
  const std::string reason = SystemMessage(static_cast<DWORD>(code));
  if (open_) CloseHandle(handle_);
  if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
#else
  const std::string reason = std::strerror(code);
  if (open_) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
#endif
  open_ = false;
  temporary_.clear();
  throw EInOutError("Cannot write file \"" + target_.string() + "\": " + reason, code);
}

#ifdef _WIN32

TReplacingFile::TReplacingFile(const std::filesystem::path& target) : target_(target) {
  for (int attempt = 0; attempt < 100 && !open_; ++attempt) {
    temporary_ = TemporaryBeside(target_);
    // Others may read the file while we write it, not write it.
    HANDLE file = CreateFileW(temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      handle_ = file;
      open_ = true;
    } else if (GetLastError() != ERROR_FILE_EXISTS) {
      const DWORD code = GetLastError();
      temporary_.clear();
      Fail(static_cast<int>(code));
    }
  }
  if (!open_) {
    // After the last collision temporary_ names a file that somebody else created; cleared, it
    // keeps Fail from deleting that file.
    temporary_.clear();
    Fail(ERROR_FILE_EXISTS);
  }
}

void TReplacingFile::Flush() {
  size_t written = 0;
  while (written < buffer_.size()) {
    DWORD chunk = 0;
    // WriteFile counts in a DWORD, so a long buffer goes out in steps of at most 1 MiB: 2.5 MiB
    // takes requests of 1, 1 and 0.5.
    const DWORD want = static_cast<DWORD>(std::min<size_t>(buffer_.size() - written, 1u << 20));
    if (!WriteFile(handle_, buffer_.data() + written, want, &chunk, nullptr))
      Fail(static_cast<int>(GetLastError()));
    written += chunk;
  }
  buffer_.clear();
}

void TReplacingFile::Close() {
  if (!open_) return;
  Flush();
  buffer_.shrink_to_fit();
  if (!FlushFileBuffers(handle_)) Fail(static_cast<int>(GetLastError()));
  open_ = false;
  if (!CloseHandle(handle_)) Fail(static_cast<int>(GetLastError()));
}

void TReplacingFile::Commit() {
  // The handle was opened without delete sharing, so the file has to be closed before it can be
  // renamed.
  Close();
  if (temporary_.empty()) return;
  if (!MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    Fail(static_cast<int>(GetLastError()));
  }
  temporary_.clear();
}

TReplacingFile::~TReplacingFile() {
  if (open_) CloseHandle(handle_);
  if (!temporary_.empty()) DeleteFileW(temporary_.c_str());
}

#else

TReplacingFile::TReplacingFile(const std::filesystem::path& target) : target_(target) {
  for (int attempt = 0; attempt < 100 && !open_; ++attempt) {
    temporary_ = TemporaryBeside(target_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      open_ = true;
    } else if (errno != EEXIST) {
      const int code = errno;
      temporary_.clear();
      Fail(code);
    }
  }
  if (!open_) {
    temporary_.clear();
    Fail(EEXIST);
  }
  // A replaced file keeps its permissions.
  struct stat old {};
  // The mask drops the file type and keeps the mode bits: 0100644 gives 0644. With no regular file
  // at the target, the new file keeps 0666 less the umask.
  if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(fd_, old.st_mode & 07777) != 0) {
    Fail(errno);
  }
}

void TReplacingFile::Flush() {
  size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t chunk = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (chunk < 0) {
      // An interrupted call wrote nothing, so the same stretch is tried again. A short write only
      // moves `written` on: if 600 of 1000 bytes are taken, the next call offers the other 400.
      if (errno == EINTR) continue;
      Fail(errno);
    }
    written += static_cast<size_t>(chunk);
  }
  buffer_.clear();
}

void TReplacingFile::Close() {
  if (!open_) return;
  Flush();
  buffer_.shrink_to_fit();
  // Synced before Commit renames, so that the target's name does not come to stand for data still
  // missing from the disk.
  if (::fsync(fd_) != 0) Fail(errno);
  // Cleared before close, since Fail would otherwise close the same descriptor number again, which
  // may by then belong to another file.
  open_ = false;
  if (::close(fd_) != 0) Fail(errno);
}

void TReplacingFile::Commit() {
  Close();
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  temporary_.clear();
}

TReplacingFile::~TReplacingFile() {
  if (open_) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

#endif

TReplacingFile::TReplacingFile(TReplacingFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      buffer_(std::move(other.buffer_)),
#ifdef _WIN32
      handle_(other.handle_),
#else
      fd_(other.fd_),
#endif
      open_(other.open_) {
  // A moved-from path has unspecified contents, so it is cleared explicitly; otherwise the old
  // object's destructor could delete the file that this one now owns.
  other.open_ = false;
  other.temporary_.clear();
}

void TReplacingFile::Write(std::string_view bytes) {
  buffer_ += bytes;
  // Tested after appending, so one large piece is held whole before it goes out.
  if (buffer_.size() >= kBufferSize) Flush();
}

}  // namespace vanemark
