/*
 * Copies a stream into a temporary file and returns that file rewound, so input that cannot be
 * rewound can still be read twice. The file is opened first, then filled block by block, flushed
 * and rewound. The owning pointer closes it if a later step throws.
 */
#include "common/spool.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "common/fileio.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace vanemark {

namespace {

[[noreturn]] void SpoolFailed(const std::error_code& error) {
  throw EInOutError("Cannot keep standard input in a temporary file to read it twice: " + error.message(),
                    error.value());
}

}  // namespace

std::unique_ptr<std::FILE, int (*)(std::FILE*)> Spool(std::FILE* in) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy(nullptr, std::fclose);
  // Reads errno when called, so it must run before another call can change it.
  const auto failed = [] { SpoolFailed(std::error_code(errno, std::generic_category())); };
#ifdef _WIN32
  // MinGW's tmpfile() makes its file in the root folder of the drive,
  // which users may not write to; this one is in the user's temporary
  // folder, and the system removes it when it is closed.
  const auto windowsFailed = [] {
    SpoolFailed(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
  };
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"vmk", 0, name) == 0) {
    windowsFailed();
  }
  // GetTempFileNameW has already created an empty file of this name, hence CREATE_ALWAYS.
  HANDLE handle = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Saved first, since DeleteFileW can overwrite it.
    const DWORD error = GetLastError();
    DeleteFileW(name);
    SpoolFailed(std::error_code(static_cast<int>(error), std::system_category()));
  }
  // On success the descriptor owns the handle, and after _fdopen the stream owns the descriptor,
  // so each failure closes just the outermost owner.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    failed();
  }
  copy.reset(_fdopen(fd, "w+b"));
  if (!copy) {
    _close(fd);
    failed();
  }
#else
  copy.reset(std::tmpfile());
  if (!copy) failed();
#endif
  std::vector<char> buffer(1 << 16);
  // An input of 150,000 bytes arrives as 65,536, 65,536 and 18,928; the next read returns 0.
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
    if (std::fwrite(buffer.data(), 1, n, copy.get()) != n) failed();
  }
  // A count of 0 means end or error, and ferror tells which.
  if (std::ferror(in))
    throw std::runtime_error("cannot read standard input: " + std::string(std::strerror(errno)));
  // Flushing makes a full disk show here, and C requires a reposition or flush between writing and
  // reading one stream.
  if (std::fflush(copy.get()) != 0 || std::fseek(copy.get(), 0, SEEK_SET) != 0) failed();
  return copy;
}

}  // namespace vanemark
