// Whether two names are one file (common/file_identity.h): every way to
// reach a file gives its identity, its open stream too; another file gives
// another, and a name with no regular file behind it none, with the
// system's reason.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/file_identity.h"
#include "common/fileio.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

class FileIdentityTest : public TempFolderTest {};

TEST_F(FileIdentityTest, EveryWayToAFileGivesItsIdentity) {
  WriteFileAtomically(dir_ / "table.csv", "position,heading,length\n");
  WriteFileAtomically(dir_ / "other.csv", "position,heading,length\n");
  fs::create_directory(dir_ / "sub");
  fs::create_hard_link(dir_ / "table.csv", dir_ / "hard.csv");
#ifndef _WIN32
  fs::create_symlink("table.csv", dir_ / "link.csv");
#endif
  const std::optional<tFileIdentity> table = FileIdentity(dir_ / "table.csv");
  ASSERT_TRUE(table);
  struct Case {
    const char* name;
    fs::path path;
  } same[] = {
      {"the same name", dir_ / "table.csv"},
      {"through a folder and back", dir_ / "sub" / ".." / "table.csv"},
      {"a hard link", dir_ / "hard.csv"},
#ifdef _WIN32
      {"another letter case", dir_ / "TABLE.CSV"},
#else
      {"a symbolic link", dir_ / "link.csv"},
#endif
  };
  for (const Case& c : same) EXPECT_EQ(FileIdentity(c.path), table) << c.name;
  EXPECT_NE(FileIdentity(dir_ / "other.csv"), table);

  std::FILE* open = std::fopen((dir_ / "hard.csv").string().c_str(), "rb");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(FileIdentity(open), table);
  std::fclose(open);
}

TEST_F(FileIdentityTest, NoIdentityWithoutARegularFile) {
  int error = -1;
  EXPECT_FALSE(FileIdentity(dir_ / "missing.csv", &error));
#ifdef _WIN32
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
#else
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(FileIdentity(dir_ / std::string(300, 'a'), &error));  // names are at most 255 bytes
  EXPECT_EQ(error, ENAMETOOLONG);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  std::FILE* reading = ::fdopen(pipe[0], "rb");
  EXPECT_FALSE(FileIdentity(reading));
  std::fclose(reading);
  ::close(pipe[1]);
#endif
  EXPECT_FALSE(FileIdentity(dir_, &error));  // a folder
  EXPECT_EQ(error, 0);
}

}  // namespace
}  // namespace vanemark
