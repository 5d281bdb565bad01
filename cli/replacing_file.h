// A file written piece by piece that replaces its target whole, or not at
// all: WriteFileAtomically (common/fileio.h) for output too long to hold.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vanemark {

// Writes to a temporary file in the target's folder and renames it over
// the target on Commit. Until then the target stays as it was; an object
// destroyed without Commit removes its temporary file. The temporary name
// is short (".vanemark-<16 hex digits>.tmp") whatever the target's name.
// Every failure throws EInOutError naming the target and the system's
// reason, as WriteFileAtomically's do.
class TReplacingFile {
 public:
  explicit TReplacingFile(const std::filesystem::path& target);  // creates the temporary file
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;
  TReplacingFile(TReplacingFile&& other) noexcept;
  TReplacingFile& operator=(TReplacingFile&&) = delete;

  // Buffered; the buffer goes to the file whenever it passes 1 MiB. Not
  // after Close.
  void Write(std::string_view bytes);
  // Writes the rest, flushes the file to disk and closes it; the target is
  // still untouched. Commit calls it when it has not been called.
  void Close();
  // Renames the temporary file over the target. A replaced file keeps its
  // permissions.
  void Commit();

  const std::filesystem::path& Target() const { return target_; }

 private:
  void Flush();
  [[noreturn]] void Fail(int code);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::string buffer_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
  bool open_ = false;
};

}  // namespace vanemark
