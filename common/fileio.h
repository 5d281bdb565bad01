// File errors, and replacing a file so that it is either the old one or the
// new one, whole.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vanemark {

// A failure of the file system: what() names the path and the operating
// system's reason, ready for an error box, e.g.
//   Cannot write file "/home/u/maps/a.plt": No such file or directory
class EInOutError : public std::runtime_error {
 public:
  EInOutError(const std::string& message, int code);
  int code() const { return code_; }  // errno, or GetLastError() on Windows

 private:
  int code_;
};

// Writes `bytes` to a temporary file in the folder of `path`, flushes it to
// disk, closes it and renames it over `path`. On any failure the temporary
// file is removed, whatever was at `path` stays as it was, and EInOutError
// is thrown. A new file gets the usual permissions (0666 less the umask on
// POSIX); a replaced one keeps its own.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vanemark
