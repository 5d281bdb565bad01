// The windows' own texts: menus, captions, the help window's lines, and the
// folder chooser's file filters with the rule that matches names to them.
// Texts are Windows-1252 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanemark {

constexpr const char* kFileMenu = "&File";
constexpr const char* kPrinterSetupItem = "Printer &Setup";
constexpr const char* kExitItem = "E&xit";
constexpr const char* kHelpItem = "&Help";
constexpr const char* kHelpCaption = "Halocast Help";
constexpr const char* kHelpCloseButton = "&Close";
constexpr const char* kDirectoryCaption = "Directory Dialogue";
constexpr const char* kAcceptButton = "&Accept";
constexpr const char* kCancelButton = "&Cancel";
// The load box's caption in the Linux window, where the map program is the
// desktop's default program for the file's type.
constexpr const char* kOpenInMapProgramCaption = "Open in map program";

// "Vanemark " and the version text: "Vanemark  v1.0.0.1" for our own build.
std::string MainCaption();

// The 25 lines of the help window; an empty line is a paragraph break.
const std::vector<std::string>& HelpLines();

// The folder chooser's filter box, as description/pattern pairs.
struct tFileFilter {
  std::string Text;     // "OziExplorer Track Files (*.plt)"
  std::string Pattern;  // "*.plt"
};
const std::vector<tFileFilter>& DirectoryFilters();
// The entry the main window's "..." button selects: track files.
constexpr int32_t kTrackFilesFilter = 5;

// True when `name` matches `pattern` as the file list matches: "*" any
// run of characters, "?" one character, letter case ignored (ASCII), and
// "*.*" every name, with an extension or without.
//   MatchesFilter("B.PLT", "*.plt")  true
//   MatchesFilter("README", "*.*")   true
//   MatchesFilter("a.plt.txt", "*.plt")  false
bool MatchesFilter(const std::string& name, const std::string& pattern);

}  // namespace vanemark
