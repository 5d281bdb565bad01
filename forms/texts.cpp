// The windows' texts and tables, and the small readers the controls share.
#include <algorithm>
#include <cctype>
#include <limits>

#include "common/version.h"
#include "forms/forms.h"

namespace vanemark {

std::string MainCaption() { return "Vanemark " + GetVersionText(); }

const std::vector<std::string>& HelpLines() {
  // Neighbouring literals without a comma between them join into one line, so a lost comma
  // silently merges two lines of the help. The list is built on the first call, and the reference
  // stays good until the program ends.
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

// tolower is undefined for negative values other than EOF, which a plain char above 0x7F can be,
// hence the cast through unsigned char.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A star first matches nothing; each later mismatch makes the latest star swallow one more
// character and retries the pattern behind it. With "a.b.plt" and "*.plt", the first "." matches,
// "b" fails against "p", and the retry from "b.plt" finds ".plt" at the end. Case is ignored.
bool Match(const char* name, const char* pattern) {
  // Greedy match with one backtrack point per star.
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      // Forgetting an earlier star is sound: what stood between it and this one matched at its
      // earliest place, which leaves the longest rest of the name for this star.
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' || (*pattern != '\0' && Lower(*pattern) == Lower(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern != nullptr) {
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // Pattern left over after the name ends means no match, except for stars, which may match
  // nothing.
  return *pattern == '\0';
}

}  // namespace

bool MatchesFilter(const std::string& name, const std::string& pattern) {
  // Match would demand a dot in the name and drop files such as "README", so this pattern is taken
  // as every file.
  if (pattern == "*.*") return true;
  return Match(name.c_str(), pattern.c_str());
}

const std::vector<tControlDesign>& MainMenuControls() {
  using K = tControlKind;
  using C = tControl;
  // The last number runs from 0 to 9 over the controls that are not labels, and is -1 for each
  // label. The first row is also what ControlDesign returns for an id without a row.
  static const std::vector<tControlDesign> controls = {
      {C::RadioGroup1, K::RadioGroup, "RadioGroup1", "Lat/Lon Format", 11, 4, 142, 94, 0},
      {C::Label1, K::Label, "Label1", "Latitude", 8, 111, 38, 13, -1},
      {C::MaskEdit1, K::MaskEdit, "MaskEdit1", "", 151, 107, 100, 21, 1},
      {C::Label2, K::Label, "Label2", "Longitude", 8, 140, 47, 13, -1},
      {C::MaskEdit2, K::MaskEdit, "MaskEdit2", "", 151, 136, 100, 21, 2},
      {C::Label6, K::Label, "Label6", "Arrow direction to point", 8, 169, 108, 13, -1},
      {C::spndtArrowHeading, K::SpinEdit, "spndtArrowHeading", "", 151, 165, 58, 22, 3},
      {C::Label5, K::Label, "Label5", "Arrow length (m)", 8, 196, 76, 13, -1},
      {C::spndtLength, K::SpinEdit, "spndtLength", "", 151, 195, 121, 22, 4},
      {C::Label3, K::Label, "Label3", "Directory to place TrackFile", 8, 228, 130, 13, -1},
      {C::edtTrackfileDir, K::Edit, "edtTrackfileDir", "", 151, 224, 233, 21, 5},
      {C::btnDirLook, K::Button, "btnDirLook", "...", 391, 221, 23, 23, 6},
      {C::Label4, K::Label, "Label4", "TrackFile Name", 8, 257, 75, 13, -1},
      {C::edtTrackFileName, K::Edit, "edtTrackFileName", "", 151, 253, 121, 21, 7},
      {C::chkbxAutoLoad, K::CheckBox, "chkbxAutoLoad", "Load Trackfile in Ozi", 8, 285, 156, 17, 8},
      {C::btnExecute, K::Button, "btnExecute", "&Create", 345, 282, 75, 25, 9},
  };
  return controls;
}

const tControlDesign& ControlDesign(tControl id) {
  const auto& controls = MainMenuControls();
  const auto found =
      std::find_if(controls.begin(), controls.end(), [id](const tControlDesign& c) { return c.Id == id; });
  // An id that has no row, such as tControl::None, gets the RadioGroup1 row, so the reference is
  // valid but may describe another control.
  return found != controls.end() ? *found : controls.front();
}

const std::array<tTextForm, 3>& TextForms() {
  // Each row holds the latitude mask, the longitude mask, the writer and the reader of one form,
  // and these have to agree. Fit places text by position, so a writer whose output is one
  // character off its mask would lose digits. Longitude masks have three degree digits, latitude
  // masks two.
  static const std::array<tTextForm, 3> forms = {{
      {"DD.ddddd\xB0", "00.00000\xB0 >L", "000.00000\xB0 >L", FormatDD, ParseDD},
      {"DD\xB0 MM.mmm'", "00\xB0 00.00000' >L", "000\xB0 00.00000' >L", FormatDMM, ParseDMM},
      {"DD\xB0 MM' SS.ss'", "00\xB0 00' 00.000\" >L", "000\xB0 00' 00.000\" >L", FormatDMS, ParseDMS},
  }};
  return forms;
}

std::vector<std::string> WidestPositionTexts(int32_t axis) {
  std::vector<std::string> texts;
  for (const tTextForm& form : TextForms()) {
    const tEditMask mask(axis == kAxisLatitude ? form.LatitudeMask : form.LongitudeMask);
    // Blank already carries the fixed characters, so only digit and letter positions need filling:
    // the second form's longitude becomes "888\xB0 88.88888' W".
    std::string text = mask.Blank();
    for (size_t i = 0; i < mask.Size(); ++i) {
      if (mask.SlotAt(i) == tEditMask::tSlot::Digit) text[i] = '8';
      if (mask.SlotAt(i) == tEditMask::tSlot::Letter) text[i] = 'W';
    }
    texts.push_back(text);
  }
  return texts;
}

std::optional<int32_t> ReadWholeNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ');
  // Both searches fail together on an empty or blank text, so testing one is enough; it must
  // happen before text[begin] is read.
  if (begin == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[begin] == '-' || text[begin] == '+') negative = text[begin++] == '-';
  // A lone sign ends here: for " - " begin moves from 1 to 2 while end is 1. In "- 5" the blank
  // after the sign fails the digit test below instead.
  if (begin > end) return std::nullopt;
  int64_t value = 0;
  for (size_t i = begin; i <= end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // The loop admits 2147483648 for the sake of the negative side; without a minus sign it is
  // turned away here.
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

bool CanBecomeWholeNumber(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return true;
  // The first and last non-blank being the same place means a single character, so "+" passes
  // while "+-" goes on to ReadWholeNumber and fails.
  const bool loneSign = first == text.find_last_not_of(' ') && (text[first] == '-' || text[first] == '+');
  return loneSign || ReadWholeNumber(text).has_value();
}

int32_t SpinStepped(int32_t value, int steps) {
  const int64_t next = int64_t{value} + steps;
  return static_cast<int32_t>(
      std::clamp<int64_t>(next, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t SpinValue(const std::string& text, int32_t minimum) {
  // The minimum only replaces an unreadable text and is no lower bound: "-7" with minimum 0 gives
  // -7, and limiting is left to SpinLimited.
  return ReadWholeNumber(text).value_or(minimum);
}

int32_t SpinLimited(int32_t value, int32_t minimum, int32_t maximum) {
  // Has to come before the clamp, which would force every value to the common limit: a length of
  // 500 with the limits 0 and 0 would become 0.
  if (minimum == maximum) return value;
  return std::clamp(value, minimum, maximum);
}

const char* BoxCaption(tBox kind) {
  switch (kind) {
    case tBox::Error:
      return "Error";
    case tBox::Information:
      return "Information";
    case tBox::Warning:
    case tBox::YesNo:
      // A question box shares the caption of a warning, and a value outside the enum ends up there
      // too.
      break;
  }
  return "Warning";
}

std::string ErrorText(const std::string& message) {
  // Keeps a message that already ends in a full stop from getting a second one; an empty message
  // becomes just ".".
  if (!message.empty() && message.back() == '.') return message;
  return message + ".";
}

// ---------------------------------------------------------------------------

tEditMask::tEditMask(const std::string& mask) : mask_(mask) {
  // Reads the mask into slots_, fixed_ and case_, which gain one entry each per position and must
  // stay equally long. "00\xB0 00.00000' >L;1;_" gives 15 positions: the ">" takes none, and
  // reading stops at the first ";".
  char letterCase = ' ';
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == ';') break;
    if (c == '>' || c == '<') {
      // The case mark holds for the letters after it until another mark replaces it; the initial '
      // ' leaves case as typed.
      letterCase = c;
      continue;
    }
    if (c == '0' || c == 'L') {
      slots_.push_back(c == '0' ? tSlot::Digit : tSlot::Letter);
      fixed_ += ' ';
    } else {
      slots_.push_back(tSlot::Fixed);
      // A backslash makes the next character fixed, even "0", "L", ">" or ";", and the extra step
      // of i keeps it from being read again as a mark. A backslash at the very end stands for
      // itself.
      fixed_ += (c == '\\' && i + 1 < mask.size()) ? mask[++i] : c;
    }
    case_ += letterCase;
  }
}

tEditMask::tSlot tEditMask::SlotAt(size_t position) const {
  // Positions past the end count as fixed, so Accept refuses them before it indexes case_.
  return position < slots_.size() ? slots_[position] : tSlot::Fixed;
}

char tEditMask::Accept(size_t position, char c) const {
  const unsigned char u = static_cast<unsigned char>(c);
  switch (SlotAt(position)) {
    case tSlot::Digit:
      return std::isdigit(u) ? c : 0;
    case tSlot::Letter:
      // isalpha depends on the locale and may accept accented Windows-1252 letters; the second
      // test keeps to ASCII in any locale.
      if (!std::isalpha(u) || u >= 0x80) return 0;
      if (case_[position] == '>') return static_cast<char>(std::toupper(u));
      if (case_[position] == '<') return static_cast<char>(std::tolower(u));
      return c;
    case tSlot::Fixed:
      break;
  }
  return 0;
}

std::string tEditMask::Blank() const { return fixed_; }

std::string tEditMask::Fit(const std::string& text) const {
  std::string fitted = fixed_;
  // Characters keep their own index and are not moved to a free place: "5.1" in "00.00000\xB0 >L"
  // keeps the 5, leaves position 1 blank because "." is no digit, and loses the 1, which falls on
  // the fixed point. Surplus text is ignored.
  for (size_t i = 0; i < slots_.size() && i < text.size(); ++i) {
    if (slots_[i] == tSlot::Fixed) continue;
    const char c = Accept(i, text[i]);
    if (c != 0) fitted[i] = c;
  }
  return fitted;
}

bool tEditMask::HasEmptyRequired(const std::string& text) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    // A text shorter than the mask counts as having empty positions. Blanks must be spaces here; a
    // text with "_" shown in them would pass as filled.
    if (slots_[i] != tSlot::Fixed && (i >= text.size() || text[i] == ' ')) return true;
  }
  return false;
}

}  // namespace vanemark
