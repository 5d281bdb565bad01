// Standard input kept in a temporary file to be read twice: the copy holds
// every byte, can be read again from its start, and leaves nothing behind.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/fileio.h"
#include "common/spool.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(std::FILE* file) {
  std::string bytes;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) bytes.append(buf, n);
  return bytes;
}

// Longer than the copy's buffer, with every byte value: line ends, NUL and
// Ctrl-Z, which a copy in text mode would change or stop at.
std::string LongInput() {
  std::string bytes;
  for (int i = 0; bytes.size() < 200000; ++i) bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

class Spooling : public TempFolderTest {};

TEST_F(Spooling, TheCopyHoldsEveryByteAndReadsTwice) {
  const std::string input = LongInput();
  WriteFileAtomically(dir_ / "in", input);
  std::FILE* in = std::fopen((dir_ / "in").string().c_str(), "rb");
  ASSERT_NE(in, nullptr);
  auto copy = Spool(in);
  std::fclose(in);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(ReadAll(copy.get()), input);
  ASSERT_EQ(std::fseek(copy.get(), 0, SEEK_SET), 0);
  EXPECT_EQ(ReadAll(copy.get()), input);

  // Nothing is left behind once the copy is closed.
#ifdef _WIN32
  wchar_t name[MAX_PATH + 1];
  const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(copy.get())));
  ASSERT_GT(GetFinalPathNameByHandleW(handle, name, MAX_PATH + 1, 0), 0u);
  EXPECT_TRUE(fs::exists(fs::path(name)));
  copy.reset();
  EXPECT_FALSE(fs::exists(fs::path(name))) << fs::path(name).string();
#else
  struct stat status {};
  ASSERT_EQ(::fstat(::fileno(copy.get()), &status), 0);
  EXPECT_EQ(status.st_nlink, 0u);  // no name in any folder, from the start
#endif
}

// A stream over a file that is open for writing only cannot be read.
TEST_F(Spooling, AnInputThatCannotBeReadIsReported) {
#ifdef _WIN32
  // Windows' C library reads nothing from a stream opened "wb", without an
  // error; a stream opened for reading on a descriptor that only writes
  // fails to read.
  const int fd = _wopen((dir_ / "in").c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
  ASSERT_GE(fd, 0);
  std::FILE* in = _fdopen(fd, "rb");
#else
  std::FILE* in = std::fopen((dir_ / "in").string().c_str(), "wb");
#endif
  ASSERT_NE(in, nullptr);
  EXPECT_THROW_MSG(Spool(in), std::runtime_error, "cannot read standard input: Bad file descriptor");
  std::fclose(in);
}

#ifndef _WIN32
// With no file descriptor left for the temporary file.
TEST_F(Spooling, ATemporaryFileThatCannotBeMadeIsReported) {
#ifdef __SANITIZE_ADDRESS__
  // With no descriptor left, the sanitizers' runtime cannot read the
  // process's own maps either, and takes the exception's type for a bad one.
  GTEST_SKIP() << "the sanitizers' runtime needs a free descriptor of its own";
#endif
  const ChildResult result = RunInChild([] {
    const int lowest = ::dup(0);
    if (lowest < 0) return std::string("no descriptor to find the lowest free one");
    ::close(lowest);
    const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return std::string("no limit on open files");
    try {
      Spool(stdin);
      return std::string("no error");
    } catch (const EInOutError& e) {
      return std::string(e.what()) + " (" + std::to_string(e.code()) + ")";
    }
  });
  ASSERT_TRUE(result.finished) << result.failure;
  EXPECT_EQ(result.text,
            "Cannot keep standard input in a temporary file to read it twice: Too many open files (" +
                std::to_string(EMFILE) + ")");
}
#endif

}  // namespace
}  // namespace vanemark
