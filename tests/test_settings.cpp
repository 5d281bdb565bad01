/*
 * Checks the settings record of 340 bytes and its way to and from disk. EncodeConfig and
 * DecodeConfig are tested on bytes in memory first; LoadSettings and SaveSettings then run on real
 * files, with a reporter that collects their messages instead of exceptions. Both take the
 * program's folder, from which SettingsPath picks the file, and both set ProgramDir from that
 * folder. The last tests steer that choice through environment variables, which have to be put
 * back after each case because the whole process shares them.
 */
#include <gtest/gtest.h>

#include "settings/settings.h"

#ifndef _WIN32
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <fstream>
#include <optional>

#include "support/fixtures.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;
using Record = std::array<uint8_t, kConfigSize>;

// The program folder as the record keeps it: with a trailing separator.
std::string WithSeparator(const fs::path& folder) {
  // Both load and save put the separator at the end of ProgramDir, so a bare folder path would not
  // compare equal.
  return folder.string() + static_cast<char>(fs::path::preferred_separator);
}

// A text field is a length byte followed by a fixed area: 128 bytes for each folder (0 and 129),
// 64 for the file name (258). Byte 323 pads the four little-endian 32-bit numbers to offset 324.
// ArrowLength -1000 is 0xFFFFFC18, hence 18 FC FF FF.
TEST(ConfigRecord, BytesAtTheirOffsets) {
  const Record r = EncodeConfig(SampleConfig());
  auto text = [&](size_t at) { return std::string(reinterpret_cast<const char*>(&r[at + 1]), r[at]); };
  EXPECT_EQ(r[0], 14);
  EXPECT_EQ(text(0), "/opt/vanemark/");
  EXPECT_EQ(r[129], 14);
  EXPECT_EQ(text(129), "/home/ann/maps");
  EXPECT_EQ(r[258], 9);
  EXPECT_EQ(text(258), "arrow.plt");
  EXPECT_EQ((std::vector<uint8_t>(&r[324], &r[340])),
            (std::vector<uint8_t>{2, 0, 0, 0, 0x18, 0xFC, 0xFF, 0xFF, 4, 3, 2, 1, 1, 0, 0, 0}));
  // Everything else is zero: text bytes behind the lengths and the padding.
  for (size_t i :
       {size_t{15}, size_t{128}, size_t{144}, size_t{257}, size_t{268}, size_t{322}, size_t{323}}) {
    // The offsets are the first byte behind each text and the last byte of its area: 129 + 1 + 14
    // = 144 and 257 for the track folder, 258 + 1 + 9 = 268 and 322 for the file name. 323 is the
    // padding.
    EXPECT_EQ(r[i], 0) << "offset " << i;
  }
}

TEST(ConfigRecord, RoundTrip) {
  const tConfig back = DecodeConfig(EncodeConfig(SampleConfig()));
  EXPECT_EQ(back.ProgramDir, "/opt/vanemark/");
  EXPECT_EQ(back.TrackDir, "/home/ann/maps");
  EXPECT_EQ(back.TrackFileName, "arrow.plt");
  EXPECT_EQ(back.LatLonFormat, 2);
  EXPECT_EQ(back.ArrowLength, -1000);
  EXPECT_EQ(back.ArrowHeading, 0x01020304);
  EXPECT_EQ(back.AutoLoad, 1);
}

// A length byte can claim more than its field holds: 200 is read as 128 and 255 as 64, so a text
// never runs into the next field. The zeros behind the 14 real characters then count as text,
// which is why only the start is compared. AutoLoad 2 reads as 1 and is written back as 1.
TEST(ConfigRecord, DamagedFieldsStayInside) {
  Record r = EncodeConfig(SampleConfig());
  r[129] = 200;  // longer than the folder field
  r[258] = 255;
  r[336] = 2;
  const tConfig c = DecodeConfig(r);
  EXPECT_EQ(c.TrackDir.size(), 128u);
  EXPECT_EQ(c.TrackDir.substr(0, 14), "/home/ann/maps");
  EXPECT_EQ(c.TrackFileName.size(), 64u);
  EXPECT_EQ(c.AutoLoad, 1);
  EXPECT_EQ(EncodeConfig(c)[336], 1);
}

// The name is 63 + 2 = 65 bytes for a field of 64. Cutting at 64 would leave half a character, so
// the cut moves back to 63. CutText does the same with the three-byte sign in "ab\xE2\x82\xAC": a
// limit of 4 leaves "ab", a limit of 5 keeps it all.
TEST(ConfigRecord, LongTextsAreCutOnACharacterBoundary) {
  tConfig c;
  c.TrackDir = std::string(130, 'd');
  c.TrackFileName = std::string(63, 'n') + "\xC3\xA9";  // é straddles byte 64
  const tConfig back = DecodeConfig(EncodeConfig(c));
  EXPECT_EQ(back.TrackDir, std::string(128, 'd'));
#ifndef _WIN32  // UTF-8 here; Windows keeps the ANSI code page's own characters
  EXPECT_EQ(back.TrackFileName, std::string(63, 'n'));
  EXPECT_EQ(CutText("ab\xE2\x82\xAC", 4), "ab");
  EXPECT_EQ(CutText("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
#endif
}

// The running program is the test itself, so its own file has to be found in the folder; renaming
// the test program means changing the names here.
TEST(ConfigRecord, ProgramFolderIsWhereTheProgramIs) {
  const fs::path folder = ProgramFolder();
#ifdef _WIN32
  EXPECT_TRUE(fs::exists(folder / "test_settings.exe")) << folder;
#else
  EXPECT_TRUE(fs::exists(folder / "test_settings")) << folder;
#endif
}

// The temporary folder plays the program's folder. It exists and can be written, so the settings
// file is expected directly inside it.
class SettingsFile : public TempFolderTest {
 protected:
  // The returned function holds a pointer to the fixture and must not outlive the test. Messages
  // pile up in errors_ over several calls, so a count of one covers everything called so far.
  ErrorReporter Recorder() {
    return [this](const std::string& message) { errors_.push_back(message); };
  }
  fs::path File() const { return dir_ / "Halocast.Cfg"; }

  std::vector<std::string> errors_;
};

TEST_F(SettingsFile, MissingFileIsSilentAndSaveCreatesIt) {
  tConfig c = SampleConfig();  // whatever was there, a load starts from empty settings
  LoadSettings(c, dir_, Recorder());
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(c.ProgramDir, WithSeparator(dir_));
  EXPECT_EQ(c.TrackDir, "");
  EXPECT_EQ(c.LatLonFormat, 0);
  EXPECT_EQ(c.AutoLoad, 0);

  SaveSettings(c, dir_, Recorder());
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(fs::file_size(File()), 340u);
}

// SaveSettings changes the caller's settings too: ProgramDir goes in as "/opt/vanemark/" and comes
// out as the temporary folder.
TEST_F(SettingsFile, SaveThenLoad) {
  tConfig saved = SampleConfig();
  SaveSettings(saved, dir_, Recorder());
  EXPECT_EQ(saved.ProgramDir, WithSeparator(dir_));  // set afresh on every save
  tConfig loaded;
  LoadSettings(loaded, dir_, Recorder());
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(loaded.TrackDir, "/home/ann/maps");
  EXPECT_EQ(loaded.ArrowHeading, 0x01020304);
  EXPECT_EQ(loaded.ProgramDir, WithSeparator(dir_));
}

// The first 200 bytes already hold the whole track folder, at 129 to 143, yet nothing of it is
// taken: a record counts as a whole or not at all. The next save replaces the short file with a
// full one.
TEST_F(SettingsFile, ShortFileIsReportedAndIgnored) {
  const Record r = EncodeConfig(SampleConfig());
  WriteBytes(File(), std::string(reinterpret_cast<const char*>(r.data()), 200));
  tConfig c;
  LoadSettings(c, dir_, Recorder());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0],
            "Cannot read file \"" + File().string() + "\": it holds 200 bytes where settings need 340");
  EXPECT_EQ(c.TrackDir, "");
  EXPECT_EQ(c.ArrowLength, 0);

  SaveSettings(c, dir_, Recorder());
  EXPECT_EQ(fs::file_size(File()), 340u);
}

TEST_F(SettingsFile, OnlyTheFirstRecordOfALongerFileIsRead) {
  const Record r = EncodeConfig(SampleConfig());
  // The 60 bytes behind the record are no error, and they are gone after the next save, which
  // writes 340 bytes in all.
  WriteBytes(File(), std::string(reinterpret_cast<const char*>(r.data()), r.size()) + std::string(60, 'x'));
  tConfig c;
  LoadSettings(c, dir_, Recorder());
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(c.TrackFileName, "arrow.plt");
  SaveSettings(c, dir_, Recorder());
  EXPECT_EQ(fs::file_size(File()), 340u);
}

TEST_F(SettingsFile, UnreadableFileIsReported) {
  fs::create_directory(File());  // a folder where the file should be
  tConfig c;
  LoadSettings(c, dir_, Recorder());
  ASSERT_EQ(errors_.size(), 1u);
  ExpectFileMessage(errors_[0], "Cannot read file", File(), "Is a directory");
}

// With an empty reporter there is nothing to call, so load and save have to get through their
// failures without it. Five bytes make the load fail, a folder at the file's path makes the save
// fail.
TEST_F(SettingsFile, NoReporterMeansNoReport) {
  WriteBytes(File(), "short");
  tConfig c = SampleConfig();
  EXPECT_NO_THROW(LoadSettings(c, dir_, ErrorReporter{}));
  EXPECT_EQ(c.TrackDir, "");
  fs::remove(File());
  fs::create_directory(File());
  EXPECT_NO_THROW(SaveSettings(c, dir_, ErrorReporter{}));
}

TEST_F(SettingsFile, FailedSaveIsReportedAndLeavesNoLitter) {
  fs::create_directory(File());
  tConfig c = SampleConfig();
  SaveSettings(c, dir_, Recorder());
  ASSERT_EQ(errors_.size(), 1u);
  ExpectFileMessage(errors_[0], "Cannot write file", File(), "Is a directory");
  // The one entry is the folder made above; a temporary file left by the failed save would make it
  // two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldSettings) {
  // The small file system is mounted over the program's folder itself, so the settings, the filler
  // and any temporary file share its 4096 bytes.
  const SmallDisk disk(dir_, 4096);
  if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";

  tConfig old = SampleConfig();
  SaveSettings(old, dir_, Recorder());
  const std::string before = ReadFile(File());
  ASSERT_EQ(before.size(), 340u);
  WriteBytes(dir_ / "fill", std::string(8192, 'f'));  // the disk is full now

  tConfig changed = SampleConfig();
  changed.TrackDir = "/elsewhere";
  SaveSettings(changed, dir_, Recorder());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Cannot write file \"" + File().string() + "\": No space left on device");
  // Comparing all bytes also catches a file that was emptied or half overwritten before the disk
  // turned out to be full.
  EXPECT_EQ(ReadFile(File()), before);
}

#ifndef _WIN32
// A FIFO where the settings file should be is neither read (which would
// wait for a writer for ever) nor replaced: both are reported, and the
// program goes on with empty settings.
TEST_F(SettingsFile, AFifoIsNeitherReadNorReplaced) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0666), 0);
  // Opening a FIFO can block for good, so the calls run in a child with a limit of ten seconds.
  // What the child adds to errors_ does not reach the parent's copy, so the messages come back as
  // text. The track folder is added between load and save to show that the settings were empty at
  // that point.
  const ChildResult result = RunInChild(
      [&] {
    tConfig c = SampleConfig();
    LoadSettings(c, dir_, Recorder());
    errors_.push_back("track folder \"" + c.TrackDir + "\"");
    SaveSettings(c, dir_, Recorder());
    std::string text;
    for (const std::string& e : errors_) text += e + "\n";
    return text;
      },
      std::chrono::seconds(10));
  ASSERT_TRUE(result.finished) << result.failure;
  EXPECT_EQ(result.text, "Cannot read file \"" + File().string() + "\": it is not a regular file\n" +
                             "track folder \"\"\n" + "Cannot write file \"" + File().string() +
                             "\": it is not a regular file\n");
  EXPECT_TRUE(fs::is_fifo(File()));
}

// A write-protected settings file stays as it is, and the save says why.
// Root writes any file, so the save runs in a child that has given up root.
TEST_F(SettingsFile, AReadOnlyFileIsReportedAndKept) {
  tConfig old = SampleConfig();
  SaveSettings(old, dir_, Recorder());
  const std::string before = ReadFile(File());
  ::chmod(File().c_str(), 0444);
  ::chmod(dir_.c_str(), 0777);
  const ChildResult result = RunInChild([&] {
    if (!BecomeUnprivileged()) return std::string("could not give up root");
    tConfig changed = SampleConfig();
    changed.TrackDir = "/elsewhere";
    // The folder is open to everyone, so renaming a new file over the old one would succeed in
    // spite of mode 0444. The refusal has to come from the settings file's own permissions.
    SaveSettings(changed, dir_, Recorder());
    std::string text;
    for (const std::string& e : errors_) text += e + "\n";
    return text;
  });
  ASSERT_TRUE(result.finished) << result.failure;
  EXPECT_EQ(result.text, "Cannot write file \"" + File().string() + "\": Permission denied\n");
  EXPECT_EQ(ReadFile(File()), before);
  EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{kSettingsFileName});
}
#endif

// Where the settings file lives: beside a program unpacked by hand, in the
// user's configuration folder for an installed one.
#ifdef _WIN32
TEST(SettingsLocation, WindowsKeepsThemBesideTheProgram) {
  const fs::path folder = "C:\\Program Files\\Vanemark";
  // Windows has no fallback to a user folder here: even under Program Files the path stays beside
  // the program.
  EXPECT_EQ(SettingsPath(folder), folder / "Halocast.Cfg");
}
#else
// Sets an environment variable, or removes it for nullptr, until the end of
// the scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied because the pointer from getenv may no longer hold once the variable
    // is set again.
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // An empty old_ means that the variable did not exist, so it is removed again; a variable that
  // was set but empty gets its empty text back.
  ~ScopedVariable() { Set(old_ ? old_->c_str() : nullptr); }
  // A copy would put the old value back a second time, at the end of its own scope.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const char* value) {
    if (value != nullptr) {
      ::setenv(name_.c_str(), value, 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> old_;
};

class SettingsLocation : public SettingsFile {
 protected:
  void SetUp() override {
    // The base class comes first because the variable's value is built from dir_. TearDown goes
    // the other way round, restoring the environment before the base class cleans up.
    SettingsFile::SetUp();
    config_.emplace("XDG_CONFIG_HOME", (dir_ / "config").c_str());
  }
  void TearDown() override {
    config_.reset();
    SettingsFile::TearDown();
  }
  fs::path UserFile() const { return dir_ / "config" / "vanemark" / "Halocast.Cfg"; }

  std::optional<ScopedVariable> config_;
};

// Only a folder that exists, can be written and is not a system program folder keeps the file
// beside the program. Root could write to /usr/bin, so permission alone does not decide, and an
// empty or vanished folder also leads to the user's own.
TEST_F(SettingsLocation, BesideAnUnpackedProgramElseForTheUser) {
  fs::create_directory(dir_ / "unpacked");
  const struct {
    const char* name;
    fs::path folder;
    bool beside;
  } cases[] = {
      {"a program unpacked into a folder of the user's", dir_ / "unpacked", true},
      {"installed by a package, even for root", "/usr/bin", false},
      {"installed by cmake --install", "/usr/local/bin", false},
      {"/bin, a link to /usr/bin on most systems", "/bin", false},
      {"a folder that is gone", dir_ / "gone", false},
      {"a program that cannot tell its folder", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsPath(c.folder), c.beside ? c.folder / "Halocast.Cfg" : UserFile()) << c.name;
  }
}

TEST_F(SettingsLocation, FolderTheUserCannotWriteSendsThemToTheUser) {
  const fs::path folder = dir_ / "protected";
  fs::create_directory(folder);
  struct Unmount {
    fs::path at;
    // Runs on a failed test and on a skip as well. The path stays empty until the mount has
    // succeeded, so nothing else is unmounted, and MNT_DETACH works even while the folder is in
    // use.
    ~Unmount() {
      if (!at.empty()) ::umount2(at.c_str(), MNT_DETACH);
    }
  } unmount;
  if (::geteuid() == 0) {
    // Root writes through any permission; a read-only file system stops him.
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY, "size=4k") != 0) {
      GTEST_SKIP() << "cannot mount a read-only tmpfs";
    }
    unmount.at = folder;
  } else {
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  }
  EXPECT_EQ(SettingsPath(folder), UserFile());
  if (::geteuid() != 0) fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(SettingsLocation, UserFolderFromTheEnvironment) {
  // The table below keeps pointers into this string, so it has to live as long as the cases do.
  const std::string home = (dir_ / "home").string();
  // The C library may reuse this entry on its next lookup. The table therefore copies pw_dir into
  // paths before SettingsPath is called.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  const struct {
    const char* name;
    const char* xdgConfigHome;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"XDG_CONFIG_HOME", "/srv/cfg", home.c_str(), "/srv/cfg/vanemark/Halocast.Cfg"},
      {"~/.config without XDG_CONFIG_HOME", nullptr, home.c_str(),
       dir_ / "home/.config/vanemark/Halocast.Cfg"},
      {"~/.config for an empty XDG_CONFIG_HOME", "", home.c_str(),
       dir_ / "home/.config/vanemark/Halocast.Cfg"},
      {"~/.config for a relative XDG_CONFIG_HOME", "cfg", home.c_str(),
       dir_ / "home/.config/vanemark/Halocast.Cfg"},
      {"the user database's home without HOME", nullptr, nullptr,
       fs::path(user->pw_dir) / ".config/vanemark/Halocast.Cfg"},
      {"the user database's home for an empty HOME", nullptr, "",
       fs::path(user->pw_dir) / ".config/vanemark/Halocast.Cfg"},
  };
  for (const auto& c : cases) {
    // Both variables return to their former values at the end of each pass, so no case sees the
    // one before. nullptr removes a variable while "" sets it empty, and the two have to lead to
    // the same path.
    const ScopedVariable config("XDG_CONFIG_HOME", c.xdgConfigHome);
    const ScopedVariable homeVariable("HOME", c.home);
    EXPECT_EQ(SettingsPath("/usr/bin"), c.expected) << c.name;
  }
}

// These write: a program folder that is gone stands for one the user can't
// write, so that a fault never puts files into the system's folders.
TEST_F(SettingsLocation, KeptForTheUserInAFolderThatSaveMakes) {
  const fs::path program = dir_ / "gone";
  const ScopedVariable config("XDG_CONFIG_HOME", (dir_ / "config/deeper").c_str());
  const fs::path file = dir_ / "config/deeper/vanemark/Halocast.Cfg";
  tConfig saved = SampleConfig();
  SaveSettings(saved, program, Recorder());
  // The message part is evaluated only when the check fails, so errors_[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  const std::string bytes = ReadFile(file);
  ASSERT_EQ(bytes.size(), 340u);
  // ProgramDir still names the program's folder.
  EXPECT_EQ(bytes.substr(1, static_cast<uint8_t>(bytes[0])), WithSeparator(program));
  for (const fs::path& made : {dir_ / "config/deeper", dir_ / "config/deeper/vanemark"}) {
    // Both new folders have to come out as 0700, closed to everyone but the owner, whichever of
    // them was made first.
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }

  tConfig loaded;
  LoadSettings(loaded, program, Recorder());
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  EXPECT_EQ(loaded.TrackDir, "/home/ann/maps");
  EXPECT_EQ(loaded.ArrowHeading, 0x01020304);
}

TEST_F(SettingsLocation, FolderThatCannotBeMadeIsReported) {
  // A plain file in the middle of the path makes creating a folder below it fail, even for root,
  // whom permissions would not stop. The message names "file/config", the first folder that has to
  // be made, and not "vanemark" below it.
  WriteBytes(dir_ / "file", "not a folder");
  const ScopedVariable config("XDG_CONFIG_HOME", (dir_ / "file/config").c_str());
  tConfig c = SampleConfig();
  SaveSettings(c, dir_ / "gone", Recorder());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], "Cannot create folder \"" + (dir_ / "file/config").string() + "\": Not a directory");
}
#endif

}  // namespace
}  // namespace vanemark
