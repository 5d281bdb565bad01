// File names as Windows takes them (common/windows_names.h): the names of
// devices, the dots and blanks it drops, letter case. The table is the
// header's; built for Windows, the fitted names are also written in a real
// folder, where each must give a file of exactly that name, and letter
// case is checked against the system's own comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/windows_names.h"
#include "support/fixtures.h"
#include "support/samples.h"

namespace vanemark {
namespace {

namespace fs = std::filesystem;

struct tFitCase {
  const char* what;
  const char* name;
  const char* written;
  bool trimmed, reserved;
};

const tFitCase kFitCases[] = {
    {"a device with an extension", "CON.plt", "CON_.plt", false, true},
    {"the stem ends at the first dot", "nul.txt.plt", "nul_.txt.plt", false, true},
    {"any letter case, no extension", "Lpt9", "Lpt9_", false, true},
    {"every fixed device", "prn.plt", "prn_.plt", false, true},
    {"a device in mixed case", "aUx.plt", "aUx_.plt", false, true},
    {"the first serial port", "COM1.plt", "COM1_.plt", false, true},
    {"a port with a superscript", "COM\u00B2.plt", "COM\u00B2_.plt", false, true},
    {"blanks after a device's name", "aux .plt", "aux _.plt", false, true},
    {"a trailing dot", "a.plt.", "a.plt", true, false},
    {"trailing dots and blanks", "Buoy 3.plt . ", "Buoy 3.plt", true, false},
    {"a device once the dot is gone", "con.", "con_", true, true},
    {"nothing but dots and blanks", ". .", "_", true, false},
    {"a longer word", "CONSOLE.plt", "CONSOLE.plt", false, false},
    {"no port 0", "COM0.plt", "COM0.plt", false, false},
    {"no port 10", "COM10.plt", "COM10.plt", false, false},
    {"a device's name inside the stem", "xNUL.plt", "xNUL.plt", false, false},
    {"a device's name after the stem", "arrow.con", "arrow.con", false, false},
    {"a fitted name stays", "CON_.plt", "CON_.plt", false, false},
    {"blanks before the end stay", " a .plt", " a .plt", false, false},
    {"letters beyond ASCII", "K\u00F6ln.plt", "K\u00F6ln.plt", false, false},
};

TEST(FitFileName, WindowsNames) {
  for (const tFitCase& c : kFitCases) {
    SCOPED_TRACE(c.what);
    const tFileNameFit fit = FitFileName(c.name, true);
    EXPECT_EQ(fit.name, c.written);
    EXPECT_EQ(fit.trimmed, c.trimmed);
    EXPECT_EQ(fit.reserved, c.reserved);
  }
}

TEST(FitFileName, OtherSystemsKeepEveryName) {
  for (const tFitCase& c : kFitCases) {
    SCOPED_TRACE(c.what);
    const tFileNameFit fit = FitFileName(c.name, false);
    EXPECT_EQ(fit.name, c.name);
    EXPECT_FALSE(fit.trimmed);
    EXPECT_FALSE(fit.reserved);
  }
}

struct tFoldCase {
  const char* what;
  const char* a;
  const char* b;
  bool same;
};

const tFoldCase kFoldCases[] = {
    {"ASCII", "dir/Buoy A.plt", "DIR/buoy a.PLT", true},
    {"Latin-1", "\u00C4pfel \u00DE.plt", "\u00E4pfel \u00FE.plt", true},
    {"y with diaeresis", "\u0178.plt", "\u00FF.plt", true},
    {"Latin Extended-A, capitals even", "\u0104\u0106.plt", "\u0105\u0107.plt", true},
    {"Latin Extended-A, capitals odd", "\u0141\u017B.plt", "\u0142\u017C.plt", true},
    {"Greek", "\u03A3\u0391.plt", "\u03C3\u03B1.plt", true},
    {"Cyrillic", "\u0416\u0401.plt", "\u0436\u0451.plt", true},
    {"other letters", "a.plt", "b.plt", false},
    {"a multiplication sign is no letter", "\u00D7.plt", "\u00F7.plt", false},
    {"Greek with tonos", "\u0386\u038F.plt", "\u03AC\u03CE.plt", true},
    {"the micro sign is no mu", "\u00B5.plt", "\u039C.plt", false},
    {"dotless i is no I", "\u0131.plt", "I.plt", false},
    {"long s is no S", "\u017F.plt", "S.plt", false},
    {"i with a dot above is another letter", "\u0130.plt", "i.plt", false},
};

TEST(CaseFoldedName, LetterCaseAsWindowsComparesIt) {
  for (const tFoldCase& c : kFoldCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CaseFoldedName(c.a) == CaseFoldedName(c.b), c.same);
  }
  EXPECT_EQ(CaseFoldedName("a\xFF\xC3"), "A\xFF\xC3");  // not UTF-8: kept
}

#ifdef _WIN32
fs::path Utf8Path(const std::string& text) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

class WindowsNamesOnWindows : public TempFolderTest {};

// Each fitted name is a file of that very name: no device, nothing
// dropped.
TEST_F(WindowsNamesOnWindows, FittedNamesAreFiles) {
  for (const tFitCase& c : kFitCases) {
    const std::string written = c.written;
    // FolderEntries gives names in the ANSI code page: ASCII ones compare.
    if (std::any_of(written.begin(), written.end(), [](char b) { return (b & 0x80) != 0; })) continue;
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / ("case " + std::to_string(&c - kFitCases));
    fs::create_directories(folder);
    std::ofstream(folder / Utf8Path(FitFileName(c.name, true).name)) << "arrow";
    ASSERT_EQ(FolderEntries(folder), std::vector<std::string>{written});
    EXPECT_EQ(fs::file_size(folder / written), 5u);
  }
}

// Names with one key are one file to the system, names with different
// keys two.
TEST_F(WindowsNamesOnWindows, LetterCaseAsTheSystemComparesIt) {
  for (const tFoldCase& c : kFoldCases) {
    SCOPED_TRACE(c.what);
    const std::string a(c.a), b(c.b);
    const fs::path folder = dir_ / ("case " + std::to_string(&c - kFoldCases));
    fs::create_directories(folder / Utf8Path(a).parent_path());
    std::ofstream(folder / Utf8Path(a)) << "a";
    EXPECT_EQ(fs::exists(folder / Utf8Path(b)), c.same);
  }
}
#endif

}  // namespace
}  // namespace vanemark
