// File errors, and replacing a file so that it is either the old one or the
// new one, whole.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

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

// WriteFileAtomically (below) piece by piece, for a file too long to hold in
// memory: the same checks, refusals, messages and clean-up, since
// WriteFileAtomically is this class given all its bytes at once.
//
//   TReplacingFile file(path);   // refuses `path` as WriteFileAtomically
//   file.Write(head);            //   would, and opens the new file
//   file.Write(body);            // any number of times
//   file.Commit();               // the new file replaces `path`
//
// Until Commit returns, `path` is as it was. The constructor, Write and
// Commit throw EInOutError as WriteFileAtomically does, and the new file is
// gone before the exception leaves them; an object destroyed without
// Commit removes its new file too. The object holds one open file (two
// during Commit, for the lock) and at most 1 MiB of buffered bytes,
// however much is written. After a failure or a Commit, Write and Commit
// throw std::logic_error.
class TReplacingFile {
 public:
  // Whether the constructor removes the temporary files that killed
  // writers left in the folder, as WriteFileAtomically does. Finding them
  // reads the whole folder: a batch that writes many files into one folder
  // removes them with its first file and leaves them for the others.
  enum class tStale { Remove, Leave };

  explicit TReplacingFile(const std::filesystem::path& path, tStale stale = tStale::Remove);
  ~TReplacingFile();
  TReplacingFile(const TReplacingFile&) = delete;
  TReplacingFile& operator=(const TReplacingFile&) = delete;

  // Buffered: the bytes reach the file whenever the buffer would pass
  // 1 MiB, and at Commit.
  void Write(std::string_view bytes);
  // Writes what is buffered, flushes the file to disk, and renames it
  // over `path`.
  void Commit();

 private:
  void WriteOut(std::string_view bytes);
  void CheckOpen() const;
  // Closes and removes the new file, then throws for `code` (errno, or
  // GetLastError() on Windows).
  [[noreturn]] void Abandon(int code);

  std::filesystem::path path_;    // as given, for messages
  std::filesystem::path target_;  // the file replaced: `path_` with its links followed
  std::filesystem::path name_;    // the new file's name, once it has one
  std::string buffer_;
  bool open_ = false;  // between a successful open and the end of Commit or a failure
#ifdef _WIN32
  void* handle_ = nullptr;  // HANDLE
#else
  int fd_ = -1;            // open for writing
  int lockFd_ = -1;        // holds the lock once `fd_` is closed, until the rename
  long long written_ = 0;  // bytes written to `fd_`
  long long sent_ = 0;     // of those, the bytes already sent on to the disk
#endif
};

// Writes `bytes` to a new file in the folder of `path`, flushes it to disk,
// closes it and renames it over `path`, so that `path` holds either its old
// file or the new one, whole. On any failure whatever was at `path` stays
// as it was, nothing is left behind, and EInOutError is thrown, e.g.
//   Cannot write file "/home/u/maps/a.plt": No space left on device
//
// Refused before anything is written:
//   - a path that holds a NUL character, or whose file name (the last
//     component) holds a control character (a byte below 0x20):
//       Cannot write file "/home/u/a?b.plt": the path holds a NUL character
//       Cannot write file "/home/u/a?b.plt": the file name holds a control character
//     (a control character shows as "?" in every message);
//   - a folder at `path` (the system's "Is a directory"; on Windows "Access
//     is denied"), and anything else that is no regular file, such as a
//     FIFO, which is never opened:
//       Cannot write file "/home/u/fifo": it is not a regular file
//   - an existing file that a plain write could not open for writing, with
//     the system's reason: a read-only file ("Permission denied"; on
//     Windows "Access is denied"), a read-only file system. The superuser,
//     whom permission bits don't stop, replaces a read-only file, as its own
//     plain write would; the file keeps its permissions.
//
// A symbolic link at `path` stays a link: the file it points to is
// replaced (or created). A replaced file keeps its permissions; a new one
// gets the usual ones (0666 less the umask on POSIX).
//
// The new file has no name while it is written where the system allows it
// (Linux's O_TMPFILE), and gets a name of the pattern ".vanemark-<16 hex
// digits>.tmp" (30 bytes, so a 255-byte file name can be written) just
// before the rename. Elsewhere it has that name from the start. Such files
// that a killed writer left behind are removed at the next write into the
// same folder: on POSIX those that no writer holds a lock on, on Windows
// those that no writer has open and that are a minute old.
//
// `stale` Leave skips that clean-up, as for TReplacingFile.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes,
                         TReplacingFile::tStale stale = TReplacingFile::tStale::Remove);

}  // namespace vanemark
