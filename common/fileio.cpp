#include "common/fileio.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vanemark {

EInOutError::EInOutError(const std::string& message, int code)
    : std::runtime_error(message), code_(code) {}

namespace {

// A name for the temporary file beside the target that no other writer,
// in this process or another, picks at the same moment.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned long long seed =
      std::random_device{}() ^
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  const unsigned long long tag = seed + 0x9E3779B97F4A7C15ULL * ++counter;
  std::filesystem::path tmp = path;
  tmp.replace_filename("." + path.filename().string() + "." + std::to_string(tag % 1000000007ULL) +
                       ".tmp");
  return tmp;
}

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

#ifdef _WIN32

std::string SystemMessage(DWORD code) {
  char* buffer = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
  std::string text = size ? std::string(buffer, size) : "error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' ||
                           text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

[[noreturn]] void Fail(const std::filesystem::path& path, DWORD code) {
  throw EInOutError("Cannot write file " + Quoted(path) + ": " + SystemMessage(code),
                    static_cast<int>(code));
}

#else

[[noreturn]] void Fail(const std::filesystem::path& path, int code) {
  throw EInOutError("Cannot write file " + Quoted(path) + ": " + std::strerror(code), code);
}

#endif

}  // namespace

#ifdef _WIN32

void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    tmp = TemporaryBeside(path);
    // Others may read the file while we write it, not write it.
    file = CreateFileW(tmp.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) Fail(path, GetLastError());
  }
  if (file == INVALID_HANDLE_VALUE) Fail(path, ERROR_FILE_EXISTS);

  auto abandon = [&](DWORD code) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    DeleteFileW(tmp.c_str());
    Fail(path, code);
  };
  size_t written = 0;
  while (written < bytes.size()) {
    DWORD chunk = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 20));
    if (!WriteFile(file, bytes.data() + written, want, &chunk, nullptr)) abandon(GetLastError());
    written += chunk;
  }
  if (!FlushFileBuffers(file)) abandon(GetLastError());
  const BOOL closed = CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  if (!closed) abandon(GetLastError());
  if (!MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    abandon(GetLastError());
  }
}

#else

void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = TemporaryBeside(path);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) Fail(path, errno);
  }
  if (fd < 0) Fail(path, EEXIST);

  auto abandon = [&](int code) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    Fail(path, code);
  };
  // A replaced file keeps its permissions.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) abandon(errno);
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t chunk = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (chunk < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    written += static_cast<size_t>(chunk);
  }
  if (::fsync(fd) != 0) abandon(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) abandon(errno);
  // The data is on disk before the rename, so after a crash the path holds
  // either the old file or the new one, each whole. (Syncing the folder as
  // well would only make the new name itself durable sooner, at twice the
  // cost of the whole write.)
  if (::rename(tmp.c_str(), path.c_str()) != 0) abandon(errno);
}

#endif

}  // namespace vanemark
