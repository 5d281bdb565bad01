// The byte-text helpers, and the safe write that every file of ours goes
// through. On POSIX the safe write is compiled into this test with
// stand-ins for its system calls (the seam of common/fileio.cpp), so that
// each call can be made to fail in turn.
#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace seam {

// The call that fails: the `nth` call of `call` since Reset, with `error`.
struct Fault {
  std::string call;
  int nth = 0;
  int error = 0;
};
Fault fault;
// What happens just before the `nth` call of `call`: what another process
// might do at that moment.
struct Meanwhile {
  std::string call;
  int nth = 0;
  std::function<void()> action;
};
Meanwhile meanwhile;
// Unnamed files refused as by a file system that has none; such refusals
// are not counted, so the numbering is the same either way.
bool noUnnamedFiles = false;
std::map<std::string, int> calls;

void Reset() {
  fault = Fault{};
  meanwhile = Meanwhile{};
  noUnnamedFiles = false;
  calls.clear();
}

bool Fails(const char* call) {
  const int n = ++calls[call];
  if (meanwhile.call == call && meanwhile.nth == n) meanwhile.action();
  if (fault.call == call && fault.nth == n) {
    errno = fault.error;
    return true;
  }
  return false;
}

int open(const char* path, int flags, mode_t mode = 0) {
  if (noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return Fails("open") ? -1 : ::open(path, flags, mode);
}
int stat(const char* path, struct ::stat* st) { return Fails("stat") ? -1 : ::stat(path, st); }
int lstat(const char* path, struct ::stat* st) { return Fails("lstat") ? -1 : ::lstat(path, st); }
int fstat(int fd, struct ::stat* st) { return Fails("fstat") ? -1 : ::fstat(fd, st); }
int fchmod(int fd, mode_t mode) { return Fails("fchmod") ? -1 : ::fchmod(fd, mode); }
int flock(int fd, int operation) { return Fails("flock") ? -1 : ::flock(fd, operation); }
ssize_t write(int fd, const void* data, size_t size) { return Fails("write") ? -1 : ::write(fd, data, size); }
int fsync(int fd) { return Fails("fsync") ? -1 : ::fsync(fd); }
int dup(int fd) { return Fails("dup") ? -1 : ::dup(fd); }
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  return Fails("linkat") ? -1 : ::linkat(fromDir, from, toDir, to, flags);
}
int rename(const char* from, const char* to) { return Fails("rename") ? -1 : ::rename(from, to); }
int unlink(const char* path) { return Fails("unlink") ? -1 : ::unlink(path); }
// A close that fails has still closed the descriptor, as on Linux.
int close(int fd) {
  if (!Fails("close")) return ::close(fd);
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace seam

#define VANEMARK_SYSCALL(call) ::seam::call
#include "common/fileio.cpp"
#endif

#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/fileio.h"
#include "common/text.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// The files this process has open.
size_t OpenFiles() {
  std::error_code error;
  size_t count = 0;
  for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
    ++count;
  }
  return count;
}
#endif

#ifndef _WIN32  // UTF-8 here; on Windows the ANSI code page decides
TEST(CutText, NeverSplitsACharacterAndKeepsStrayBytes) {
  const std::string b0(130, '\xB0');
  struct Case {
    const char* name;
    std::string text;
    size_t maxBytes;
    std::string cut;
  } cases[] = {
      {"short text stays whole", "abc", 3, "abc"},
      {"plain bytes are cut where asked", "abcdef", 4, "abcd"},
      {"three-byte character behind the cut goes", "ab\xE2\x82\xAC", 4, "ab"},
      {"three-byte character that fits stays", "ab\xE2\x82\xAC", 5, "ab\xE2\x82\xAC"},
      {"two-byte character straddling the cut goes", std::string(63, 'n') + "\xC3\xA9", 64,
       std::string(63, 'n')},
      {"four-byte character straddling the cut goes", "ab\xF0\x9F\x98\x80", 5, "ab"},
      {"stray continuation bytes are plain bytes", b0, 128, std::string(128, '\xB0')},
      {"continuation bytes after a plain byte stay",
       "abc\x80\x80"
       "d",
       4, "abc\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CutText(c.text, c.maxBytes), c.cut);
  }
}
#endif

TEST(TrimControls, TakesBlanksAndControlsFromBothEnds) {
  EXPECT_EQ(TrimControls(" \t\r\n a b \x01\x1F "), "a b");
  EXPECT_EQ(TrimControls("   "), "");
  EXPECT_EQ(TrimControls("\xB0"), "\xB0");
}

TEST(LowerAscii, OnlyAsciiCapitalsChange) {
  EXPECT_EQ(LowerAscii("Arrow.KML"), "arrow.kml");
  EXPECT_EQ(LowerAscii("AZ@[`az{"), "az@[`az{");
  // Windows-1252 and UTF-8 capitals are bytes like any other.
  EXPECT_EQ(LowerAscii("\xC4\xC3\x84\xB0"), "\xC4\xC3\x84\xB0");
}

TEST(ReplaceAll, EveryPlaceOnceLeftToRight) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* replaced;
  } cases[] = {
      {"arrow-{n}-{n}.plt", "{n}", "7", "arrow-7-7.plt"},
      {"a.b", ".", "..", "a..b"},  // what is put in is not searched again
      {"aaa", "aa", "b", "ba"},
      {"33\xC2\xB0 54'", "\xC2\xB0", "\xB0", "33\xB0 54'"},
      {"a,b", ",", "", "ab"},
      {"abc", "", "x", "abc"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.replaced) << c.text;
}

// ---------------------------------------------------------------------------
// The safe write

class SafeWrite : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
#ifndef _WIN32
    seam::Reset();
    oldUmask_ = ::umask(022);
#endif
  }
  void TearDown() override {
#ifndef _WIN32
    seam::Reset();
    ::umask(oldUmask_);
#endif
    TempFolderTest::TearDown();
  }

  // The message of the error the write throws, or "" when it throws none.
  static std::string WriteError(const fs::path& path, const std::string& bytes) {
    try {
      WriteFileAtomically(path, bytes);
    } catch (const EInOutError& e) {
      return e.what();
    }
    return "";
  }

  static std::string Message(const fs::path& path, const std::string& reason) {
    return "Cannot write file \"" + path.string() + "\": " + reason;
  }

#ifndef _WIN32
  mode_t oldUmask_ = 022;
#endif
};

// A NUL would cut the path short and write another file; a control
// character in a file name shows garbled (and Windows refuses it).
TEST_F(SafeWrite, PathsWithNulOrControlCharactersAreRefused) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string relative;  // below the test's folder
    std::string shown;
    std::string reason;
  } cases[] = {
      {"NUL in the file name", "a\0b.plt"s, "a?b.plt", "the path holds a NUL character"},
      {"NUL in a folder", "sub\0dir/a.plt"s, "sub?dir/a.plt", "the path holds a NUL character"},
      {"NUL at the end", "a.plt\0"s, "a.plt?", "the path holds a NUL character"},
      {"tab in the file name", "a\tb.plt", "a?b.plt", "the file name holds a control character"},
      {"escape in the file name", "\x1B[31m.plt", "?[31m.plt", "the file name holds a control character"},
      {"line break at the end", "a.plt\n", "a.plt?", "the file name holds a control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir_ / fs::path(c.relative).make_preferred();
    const fs::path shown = dir_ / fs::path(c.shown).make_preferred();
    EXPECT_THROW_MSG(WriteFileAtomically(path, "x"), EInOutError, Message(shown, c.reason));
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{});
  }
#ifndef _WIN32
  // Folders above the file are the system's to judge.
  fs::create_directory(dir_ / "tab\there");
  WriteFileAtomically(dir_ / "tab\there" / "a.plt", "x");
  EXPECT_EQ(ReadFile(dir_ / "tab\there" / "a.plt"), "x");
#endif
}

// The temporary name is short whatever the target's, so the longest name
// the file system allows can be written.
TEST_F(SafeWrite, TheLongestFileNameFits) {
  const fs::path longest = dir_ / std::string(255, 'n');
#ifndef _WIN32
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    seam::noUnnamedFiles = !unnamed;
#endif
    WriteFileAtomically(longest, "first");
    WriteFileAtomically(longest, "second");
    EXPECT_EQ(ReadFile(longest), "second");
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{std::string(255, 'n')});
#ifndef _WIN32
    fs::remove(longest);
  }
  EXPECT_EQ(WriteError(dir_ / std::string(256, 'n'), "x"),
            Message(dir_ / std::string(256, 'n'), "File name too long"));
#endif
}

// A link keeps being a link, and the file it leads to is replaced, or
// created where none is.
TEST_F(SafeWrite, SymbolicLinksStayAndTheirFileIsReplaced) {
  fs::create_directory(dir_ / "real");
  WriteBytes(dir_ / "real" / "a.plt", "old");
  std::error_code error;
  fs::create_symlink("real/a.plt", dir_ / "relative", error);
  if (error) GTEST_SKIP() << "this system makes no symbolic links here: " << error.message();
  fs::create_symlink(dir_ / "real" / "a.plt", dir_ / "absolute");
  fs::create_symlink("relative", dir_ / "chain");
  fs::create_symlink("real/b.plt", dir_ / "dangling");
  struct Case {
    const char* link;
    const char* file;
  } cases[] = {{"relative", "a.plt"}, {"absolute", "a.plt"}, {"chain", "a.plt"}, {"dangling", "b.plt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string bytes = std::string("through ") + c.link;
    WriteFileAtomically(dir_ / c.link, bytes);
    EXPECT_TRUE(fs::is_symlink(dir_ / c.link));
    EXPECT_EQ(ReadFile(dir_ / "real" / c.file), bytes);
  }
  EXPECT_EQ(FolderEntries(dir_ / "real"), (std::vector<std::string>{"a.plt", "b.plt"}));
  EXPECT_EQ(FolderEntries(dir_),
            (std::vector<std::string>{"absolute", "chain", "dangling", "real", "relative"}));
}

#ifdef _WIN32
TEST_F(SafeWrite, ReadOnlyFileIsRefused) {
  const fs::path path = dir_ / "a.plt";
  WriteBytes(path, "old");
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  try {
    WriteFileAtomically(path, "new");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EInOutError& e) {
    ExpectFileMessage(e.what(), "Cannot write file", path, "");
    EXPECT_EQ(e.code(), 5);  // ERROR_ACCESS_DENIED
  }
  EXPECT_EQ(ReadFile(path), "old");
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}
#else

// Each system call of the write fails in turn, with the file system's
// unnamed temporary files and without: the error names the path and the
// system's reason, the old file is as it was, and nothing is left beside it.
TEST_F(SafeWrite, EachFailingCallKeepsTheOldFile) {
  struct Case {
    const char* name;
    seam::Fault fault;
    bool unnamedOnly;
  } cases[] = {
      {"looking at the old file", {"stat", 1, EACCES}, false},
      {"opening the old file as a plain write would", {"open", 1, EACCES}, false},
      {"creating the new file", {"open", 2, EDQUOT}, false},
      {"copying the permissions", {"fchmod", 1, EPERM}, false},
      {"writing", {"write", 1, ENOSPC}, false},
      {"flushing to disk", {"fsync", 1, EIO}, false},
      {"naming the unnamed file", {"linkat", 1, EMLINK}, true},
      {"keeping the lock", {"dup", 1, EMFILE}, false},
      {"closing", {"close", 2, EIO}, false},
      {"renaming over the old file", {"rename", 1, EBUSY}, false},
  };
  const fs::path path = dir_ / "old.plt";
  const std::string old = "the old file\r\n";
  for (bool unnamed : {true, false}) {
    for (const Case& c : cases) {
      if (c.unnamedOnly && !unnamed) continue;
      SCOPED_TRACE(std::string(c.name) + (unnamed ? ", unnamed temporary file" : ", named temporary file"));
      WriteBytes(path, old);
      ::chmod(path.c_str(), 0640);
      seam::Reset();
      seam::noUnnamedFiles = !unnamed;
      seam::fault = c.fault;
      EXPECT_EQ(WriteError(path, std::string(100000, 'n')), Message(path, std::strerror(c.fault.error)));
      EXPECT_GE(seam::calls[c.fault.call], c.fault.nth) << "the write never made that call";
      EXPECT_EQ(ReadFile(path), old);
      EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0640));
      EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"old.plt"});
    }
  }
}

// A write that fails while the file is streamed, at the first full buffer
// or a later one: the new file and its descriptors are gone at once, while
// the object still lives, and the object takes nothing more. (What fails
// in Commit is the table above: WriteFileAtomically commits the same way.)
TEST_F(SafeWrite, AFailedStreamedWriteLeavesNothingAtOnce) {
  struct Case {
    const char* name;
    seam::Fault fault;
  } cases[] = {
      {"the first full buffer", {"write", 1, ENOSPC}},
      {"a later buffer", {"write", 3, EFBIG}},
  };
  const fs::path path = dir_ / "old.plt";
  const std::string old = "the old file\r\n";
  for (bool unnamed : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (unnamed ? ", unnamed temporary file" : ", named temporary file"));
      WriteBytes(path, old);
      seam::Reset();
      seam::noUnnamedFiles = !unnamed;
      seam::fault = c.fault;
      const size_t before = OpenFiles();
      TReplacingFile file(path);
      std::string error;
      try {
        for (int i = 0; i < 10; ++i) file.Write(std::string(700 * 1024, 'n'));
      } catch (const EInOutError& e) {
        error = e.what();
      }
      EXPECT_EQ(error, Message(path, std::strerror(c.fault.error)));
      EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"old.plt"});
      EXPECT_EQ(OpenFiles(), before);
      EXPECT_EQ(ReadFile(path), old);
      EXPECT_THROW(file.Commit(), std::logic_error);
    }
  }
}

TEST_F(SafeWrite, ReplacedFileKeepsItsPermissionsNewFileGetsTheUsualOnes) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    seam::noUnnamedFiles = !unnamed;
    for (mode_t mode : {0600, 0640, 0664, 0755, 0444}) {
      SCOPED_TRACE("mode 0" + (std::ostringstream() << std::oct << mode).str());
      const fs::path path = dir_ / "kept.plt";
      WriteBytes(path, "old");
      ::chmod(path.c_str(), mode);
      WriteFileAtomically(path, "new");
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, mode);
      EXPECT_EQ(ReadFile(path), "new");
    }
    const fs::path fresh = dir_ / (unnamed ? "fresh1.plt" : "fresh2.plt");
    WriteFileAtomically(fresh, "new");
    struct stat st {};
    ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // 0666 less the umask of 022
  }
}

// A read-only file is refused for whoever a plain write would refuse. The
// tests run as root, whom permission bits don't stop, so the write runs in
// a child that has given up root.
TEST_F(SafeWrite, ReadOnlyFileIsRefusedAsAPlainWriteWouldBe) {
  const fs::path path = dir_ / "protected.plt";
  WriteBytes(path, "old");
  ::chmod(path.c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);  // the folder itself is open to all
  const ChildResult result = RunInChild([&] {
    if (!BecomeUnprivileged()) return std::string("could not give up root");
    const bool plainWriteRefused = ::open(path.c_str(), O_WRONLY) < 0;
    return (plainWriteRefused ? "" : "a plain write was allowed; ") + WriteError(path, "new");
  });
  ASSERT_TRUE(result.finished) << result.failure;
  EXPECT_EQ(result.text, Message(path, "Permission denied"));
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(fs::status(path).permissions(), static_cast<fs::perms>(0444));
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"protected.plt"});
}

// Nothing but a regular file is replaced, and a FIFO is never opened (it
// would wait for a reader for ever).
TEST_F(SafeWrite, OnlyRegularFilesAreReplaced) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0666), 0);
  fs::create_symlink("/dev/null", dir_ / "device");
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir_ / "socket").string();
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(dir_ / "folder");
  const ChildResult result = RunInChild(
      [&] {
    std::string texts;
    for (const char* name : {"fifo", "device", "socket", "folder"})
      texts += WriteError(dir_ / name, "x") + "\n";
    return texts;
      },
      std::chrono::seconds(10));
  ::close(sock);
  ASSERT_TRUE(result.finished) << result.failure;
  EXPECT_EQ(result.text, Message(dir_ / "fifo", "it is not a regular file") + "\n" +
                             Message(dir_ / "device", "it is not a regular file") + "\n" +
                             Message(dir_ / "socket", "it is not a regular file") + "\n" +
                             Message(dir_ / "folder", "Is a directory") + "\n");
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "device"));
  EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"device", "fifo", "folder", "socket"}));
}

// Writers killed at random moments, again and again: the target is always
// one whole version, and what the kills left is gone after the next write.
TEST_F(SafeWrite, KilledWritersLeaveNoLitter) {
  const fs::path path = dir_ / "arrow.plt";
  const std::string versions[2] = {std::string(64 * 1024, 'a'), std::string(96 * 1024, 'b')};
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delay(0, 3000);  // microseconds
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    seam::noUnnamedFiles = !unnamed;
    WriteFileAtomically(path, versions[0]);
    size_t litter = 0;
    for (int kill = 0; kill < 100; ++kill) {
      const pid_t writer = ::fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        try {
          for (int i = 0;; ++i) WriteFileAtomically(path, versions[i % 2]);
        } catch (...) {
        }
        ::_exit(1);
      }
      ::usleep(static_cast<useconds_t>(delay(random)));
      ::kill(writer, SIGKILL);
      int status = 0;
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
      const std::string now = ReadFile(path);
      ASSERT_TRUE(now == versions[0] || now == versions[1]) << "a damaged file of " << now.size() << " bytes";
      litter = std::max(litter, FolderEntries(dir_).size() - 1);
    }
    RecordProperty(unnamed ? "most_litter_unnamed" : "most_litter_named", static_cast<int>(litter));
    WriteFileAtomically(path, "after");
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"arrow.plt"});
    EXPECT_EQ(ReadFile(path), "after");
  }
}

// A writer that cleans up comes between creating a named temporary file
// and locking it, takes the file for a stale one and removes it: the write
// takes another name and succeeds.
TEST_F(SafeWrite, ANewFileRemovedBeforeItIsLockedIsReplacedByAnother) {
  seam::noUnnamedFiles = true;
  seam::meanwhile = {"flock", 1, [&] {
                       for (const std::string& name : FolderEntries(dir_)) {
                         if (name.rfind(".vanemark-", 0) == 0) fs::remove(dir_ / name);
                       }
                     }};
  WriteFileAtomically(dir_ / "a.plt", "new");
  EXPECT_EQ(ReadFile(dir_ / "a.plt"), "new");
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"a.plt"});
  EXPECT_EQ(seam::calls["open"], 2) << "no second name was taken";
}

// Two writers into one folder at once: neither takes the other's file for
// a stale one, so neither ever fails, and nothing is left.
TEST_F(SafeWrite, WritersAtOnceLeaveEachOtherAlone) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    seam::noUnnamedFiles = !unnamed;
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
      for (int i = 0; i < 200; ++i) {
        if (!WriteError(dir_ / "theirs.plt", "theirs").empty()) ::_exit(1);
      }
      ::_exit(0);
    }
    std::string error;
    for (int i = 0; i < 200 && error.empty(); ++i) error = WriteError(dir_ / "ours.plt", "ours");
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"ours.plt", "theirs.plt"}));
  }
}
#endif

// Written piece by piece: one file open while it is written, the target as
// it was until Commit, then all the pieces in order; an object dropped
// without Commit leaves nothing.
TEST_F(SafeWrite, StreamedFileReplacesTheTargetAtCommit) {
  const fs::path path = dir_ / "arrows.geojson";
#ifndef _WIN32
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    seam::noUnnamedFiles = !unnamed;
#endif
    WriteBytes(path, "old");
    std::string expected;
    {
#ifndef _WIN32
      const size_t before = OpenFiles();
#endif
      TReplacingFile file(path);
      // Small pieces that fill the buffer many times, and one larger than it.
      for (int i = 0; i < 3000; ++i) {
        const std::string piece(static_cast<size_t>(1000 + i % 7), static_cast<char>('a' + i % 26));
        file.Write(piece);
        expected += piece;
      }
      const std::string large(3 << 20, 'L');
      file.Write(large);
      file.Write("end");
      expected += large + "end";
      EXPECT_EQ(ReadFile(path), "old");
#ifndef _WIN32
      EXPECT_EQ(OpenFiles(), before + 1);
#endif
      file.Commit();
#ifndef _WIN32
      EXPECT_EQ(OpenFiles(), before);
#endif
      EXPECT_THROW(file.Write("more"), std::logic_error);
    }
    EXPECT_EQ(ReadFile(path), expected);
    {
      TReplacingFile dropped(path);
      dropped.Write(std::string(2 << 20, 'x'));
    }
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"arrows.geojson"});
#ifndef _WIN32
  }
#endif
}

// What a writer left behind is removed at the next write into the folder;
// what a live writer holds, and other people's files, stay.
TEST_F(SafeWrite, StaleTemporariesAreRemovedAtTheNextWrite) {
  const std::string stale = ".vanemark-0123456789abcdef.tmp";
  const std::string held = ".vanemark-fedcba9876543210.tmp";
  const std::vector<std::string> others = {".vanemark-0123456789abcdeg.tmp", ".vanemark-0123.tmp",
                                           "a.plt.vanemark-0123456789abcdef.tmp", ".a.plt.123.tmp"};
  for (const std::string& name : others) WriteBytes(dir_ / name, "not ours");
  WriteBytes(dir_ / stale, "left by a killed writer");
  WriteBytes(dir_ / held, "being written");
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::minutes(2);
  fs::last_write_time(dir_ / stale, earlier);
  fs::last_write_time(dir_ / held, earlier);
#ifdef _WIN32
  // A writer has its file open without letting others delete it.
  HANDLE writer = CreateFileW((dir_ / held).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
#else
  // A writer holds a lock on its file.
  const int writer = ::open((dir_ / held).c_str(), O_WRONLY);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
#endif
  // Unless a batch, having removed them with its first file, leaves them.
  TReplacingFile later(dir_ / "b.plt", TReplacingFile::tStale::Leave);
  later.Commit();
  EXPECT_TRUE(fs::exists(dir_ / stale));
  WriteFileAtomically(dir_ / "c.plt", "later", TReplacingFile::tStale::Leave);
  EXPECT_TRUE(fs::exists(dir_ / stale));
  WriteFileAtomically(dir_ / "a.plt", "new");
#ifdef _WIN32
  CloseHandle(writer);
#else
  ::close(writer);
#endif
  std::vector<std::string> expected = others;
  expected.push_back(held);
  expected.push_back("a.plt");
  expected.push_back("b.plt");
  expected.push_back("c.plt");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(dir_), expected);
}

}  // namespace
}  // namespace vanemark
