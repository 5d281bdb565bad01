/*
 * Builds the caption and hands out two fixed tables, then tests file names against a filter's
 * pattern. Each table is a function-local static, built on the first call and returned by
 * reference, so callers share one copy that they cannot change. MatchesFilter settles the
 * catch-all pattern itself and passes any other to Match, which compares through Lower.
 */
#include "forms/window_texts.h"

#include <cctype>

#include "common/version.h"

namespace vanemark {

std::string MainCaption() { return "Vanemark " + GetVersionText(); }

const std::vector<std::string>& HelpLines() {
  static const std::vector<std::string> lines = {
      "Using Vanemark",
      "-------------------------",
      "",
      "Vanemark is a simple utility to help you to draw a vector arrow onto the map. Your arrow's size is "
      "specified in metres, so the ",
      "arrow will scale when you zoom in and out.",
      "",
      "Use:",
      "---------",
      "This program wants you to have the Oziexplorer API installed. If you do not have it installed, the "
      "program will continue to function ",
      "but will NOT interact with Ozi.  You'll have to set the point manually and will then also have to "
      "load the generated Track ",
      "File manually. ",
      "",
      "If you have the Ozi API installed, start OziExplorer first. ",
      "Next, start Vanemark, selecting your desired position format. ",
      "In OziExplorer. DOUBLE-CLICK on the point where you want your arrow's tip placed. ",
      "Back in Vanemark, TAB through the LAT and LON text-entry fields. They should be automatically "
      "populated with a position. ",
      "Feel free to make manual adjustments to this position, or to capture a totally new one. ",
      "",
      "Decide on the length of your desired arrow, in metres, as well as the heading (in degrees TRUE), "
      "then select a directory to ",
      "place your resulting track file, as well as a name for the file. ",
      "",
      "If you want Vanemark to load your trackfile (and the API is functional) then check the box titled "
      "\"LOAD TRACKFILE IN OZI'. ",
      "",
      "When you're happy with the parameters, click on the Create button. The file will be created and "
      "dropped into your chosen ",
      "directory. If you have checked the autoload checkbox then your tracklog will be loaded at track 50. ",
  };
  return lines;
}

// The order is part of the contract: kTrackFilesFilter is 5 and, counted from 0, lands on the
// "*.plt" entry, so a new entry goes after it or the constant moves too.
const std::vector<tFileFilter>& DirectoryFilters() {
  static const std::vector<tFileFilter> filters = {
      {"All Files (*.*)", "*.*"},
      {"Paradox Database Files (*.DB)", "*.DB"},
      {"Executable Files (*.EXE)", "*.exe"},
      {"CD:SM DEM Files (*.ORT)", "*.ort"},
      {"GlobalMapper Script Files (*.GMS)", "*.gms"},
      {"OziExplorer Track Files (*.plt)", "*.plt"},
  };
  return filters;
}

namespace {

// The cast matters where char is signed: a byte such as 0xB0 would reach tolower as a negative
// number, which it does not accept.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool Match(const char* name, const char* pattern) {
  // Greedy match with one backtrack point per star.
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' || (*pattern != '\0' && Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern != nullptr) {
      // The latest star takes one more character and the rest of the pattern starts over. With
      // "*.plt" and "a.plt.txt", ".plt" fits after "a", but ".txt" is left over, so the star grows
      // until the name ends with ".plt" unmatched: false.
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace

bool MatchesFilter(const std::string& name, const std::string& pattern) {
  // Match would demand a dot here and turn down "README".
  if (pattern == "*.*") return true;
  return Match(name.c_str(), pattern.c_str());
}

}  // namespace vanemark
