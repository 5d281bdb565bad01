// The Windows side of the link to OziExplorer: loading oziapi.dll at run
// time, the callee-pops calling convention of the map callback, and the
// version resource the window caption reads; paths in the ANSI code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <limits>
#include <string>

#include "common/fileio.h"
#include "common/pathtext.h"
#include "common/version.h"
#include "mapapi/ozi_api.h"
#include "settings/settings.h"
#include "support/fixtures.h"

namespace vanemark {
namespace {

TEST(WithoutDll, LinkStartsAndFindsNothing) {
  ASSERT_EQ(GetModuleHandleA("oziapi.dll"), nullptr);
  std::unique_ptr<OziApi> api = OpenOziApi();
  ASSERT_NE(api, nullptr);
  EXPECT_NE(api->FindOzi(), 0);
  EXPECT_NE(api->LoadTRKfile(50, "C:\\maps\\a.plt"), 0);
  api->MapDblClickON(MapDblClickCallback);
  api->CloseApi();
}

// The program computes its doubles as the Linux build does: each step
// rounded to 53 bits (SSE2 on 32-bit Windows too, not the x87 unit's 64),
// while long double keeps the x87 format's 64.
TEST(Arithmetic, DoublesRoundEachStepLongDoublesKeep64Bits) {
  volatile double big = 1e16;  // 1e16 + 1 needs 54 bits
  volatile double one = 1;
  EXPECT_EQ(big + one - big, 0.0);
  volatile long double longBig = 1e16L;
  EXPECT_EQ(longBig + one - longBig, 1.0L);
  EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
}

// A folder beyond ASCII, as a user's may be: what the program stores and
// shows of its path is in the ANSI code page, as all its texts are, not in
// the C++ library's UTF-8; and its texts name the files the user meant,
// whatever the C library's locale.
class AnsiPaths : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    if (GetACP() != 1252)
      GTEST_SKIP() << "the cases are Windows-1252 bytes; the code page here is " << GetACP();
    folder_ = dir_ / L"caf\u00e9";
    std::filesystem::create_directories(folder_);
  }

  // The folder as the code page spells it (the temporary folder above it
  // is ASCII).
  std::string FolderText() const { return dir_.string() + "\\caf\xE9"; }

  std::filesystem::path folder_;
};

TEST_F(AnsiPaths, SettingsKeepTheProgramFolderInTheCodePage) {
  tConfig config;
  SaveSettings(config, folder_, [](const std::string& message) { ADD_FAILURE() << message; });
  const std::string record = ReadFile(folder_ / kSettingsFileName);
  ASSERT_EQ(record.size(), kConfigSize);
  const std::string expected = FolderText() + "\\";
  EXPECT_EQ(static_cast<unsigned char>(record[0]), expected.size());
  EXPECT_EQ(record.substr(1, expected.size()), expected);

  tConfig loaded;
  LoadSettings(loaded, folder_, [](const std::string& message) { ADD_FAILURE() << message; });
  EXPECT_EQ(loaded.ProgramDir, expected);
}

TEST_F(AnsiPaths, FileMessagesNameThePathInTheCodePage) {
  const std::string written = "Cannot write file \"" + FolderText() + "\\missing\\a\x80.plt\": ";
  try {
    WriteFileAtomically(folder_ / L"missing" / L"a\u20ac.plt", "x");
    ADD_FAILURE() << "a file written into a missing folder";
  } catch (const EInOutError& e) {
    EXPECT_EQ(std::string(e.what()).substr(0, written.size()), written);
  }

  std::filesystem::create_directory(folder_ / kSettingsFileName);
  std::string message;
  tConfig config;
  LoadSettings(config, folder_, [&message](const std::string& text) { message = text; });
  const std::string read = "Cannot read file \"" + FolderText() + "\\Halocast.Cfg\": ";
  EXPECT_EQ(message.substr(0, read.size()), read);
}

TEST_F(AnsiPaths, TextsAndPathsBothWays) {
  // Read in the code page, not as the C library's "C" locale would (0x80 as
  // U+0080).
  EXPECT_EQ(PathFromText(FolderText() + "\\a\x80.plt"), folder_ / L"a\u20ac.plt");
  EXPECT_EQ(TextOfPath(folder_ / L"a\u20ac.plt"), FolderText() + "\\a\x80.plt");
  // A character the code page lacks is "?", not a look-alike (a for ā).
  EXPECT_EQ(TextOfPath(folder_ / L"\u0101.plt"), FolderText() + "\\?.plt");
}

TEST(Version, CaptionSuffixFromTheResource) { EXPECT_EQ(GetVersionText(), " v1.0.0.1"); }

// The stand-in DLL beside this program, and its test controls.
class FakeDll : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { api_ = OpenOziApi().release(); }
  static void TearDownTestSuite() {
    delete api_;
    api_ = nullptr;
  }
  void SetUp() override {
    module_ = GetModuleHandleA("oziapi.dll");
    ASSERT_NE(module_, nullptr) << "oziapi.dll was not loaded";
    ResetMapClick();
  }

  template <typename Fn>
  Fn Control(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  static OziApi* api_;
  HMODULE module_ = nullptr;
};

OziApi* FakeDll::api_ = nullptr;

TEST_F(FakeDll, FoundAndCallbackRegisteredOnce) {
  Control<void (*)(int)>("fakeSetFound")(1);
  ASSERT_EQ(api_->FindOzi(), 0);
  api_->MapDblClickON(MapDblClickCallback);
  EXPECT_EQ(Control<int (*)()>("fakeRegistrations")(), 1);
}

TEST_F(FakeDll, ClickArrivesWholeWithTheStackBalanced) {
#if !defined(__i386__)
  GTEST_SKIP() << "64-bit Windows has one calling convention: the stand-in measures the stack only in the "
                  "32-bit build";
#endif
  // Runs on its own too (ctest gives it a process of its own).
  api_->MapDblClickON(MapDblClickCallback);
  auto send = Control<int (*)(const char*, double, double)>("fakeSendEvent");
  // 0: our callback removed its 48 bytes of arguments, as the library expects.
  EXPECT_EQ(send("map_dblclick", -33.9, 18.4), 0);
  ExpectClick(GetMapClick(), 1, {-33.9, 18.4, 11, 22, 0x1234, {1, 2, 3, 4}});
}

TEST_F(FakeDll, ClickFromTheLibrarysOwnThread) {
  auto send = Control<int (*)(const char*, double, double)>("fakeSendEventFromThread");
  EXPECT_EQ(send("map_dblclick", 60.5, -122.25), 0);
  EXPECT_EQ(GetMapClick().Click.Lat, 60.5);
  EXPECT_EQ(GetMapClick().Click.Lon, -122.25);
}

TEST_F(FakeDll, OtherEventsChangeNothing) {
  auto send = Control<int (*)(const char*, double, double)>("fakeSendEvent");
  EXPECT_EQ(send("map_click", 1, 2), 0);
  EXPECT_EQ(send("MAP_DBLCLICK", 1, 2), 0);
  EXPECT_EQ(GetMapClick().Count, 0u);
  EXPECT_EQ(GetMapClick().Click.Lat, 0.0);
}

TEST_F(FakeDll, LoadGetsTrack50AndThePath) {
  auto setResult = Control<void (*)(int32_t)>("fakeSetLoadResult");
  auto lastLoad = Control<int32_t (*)(char*, int)>("fakeLastLoad");
  char path[MAX_PATH];
  setResult(0);
  EXPECT_EQ(api_->LoadTRKfile(50, "C:\\maps\\arrow.plt"), 0);
  EXPECT_EQ(lastLoad(path, sizeof path), 50);
  EXPECT_STREQ(path, "C:\\maps\\arrow.plt");
  setResult(7);
  EXPECT_EQ(api_->LoadTRKfile(50, "C:\\maps\\b.plt"), 7);
  EXPECT_EQ(lastLoad(path, sizeof path), 50);
  EXPECT_STREQ(path, "C:\\maps\\b.plt");
}

TEST_F(FakeDll, CloseIsCalledOnce) {
  api_->CloseApi();
  EXPECT_EQ(Control<int (*)()>("fakeCloseCalls")(), 1);
}

}  // namespace
}  // namespace vanemark
