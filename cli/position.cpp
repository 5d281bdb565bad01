#include "cli/position.h"

#include <GeographicLib/Constants.hpp>
#include <GeographicLib/DMS.hpp>
#include <GeographicLib/GeoCoords.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "arrow/outline.h"
#include "common/text.h"
#include "geo/coordinate_text.h"

namespace vanemark {

namespace {

using GeographicLib::DMS;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsHemisphere(char c) { return std::string_view("NSEWnsew").find(c) != std::string_view::npos; }

// Blanks of every kind become one kind, and none at either end. (DMS drops
// Unicode spaces inside a number, which would make "33 54" 3354.) One pass
// over the text, however many blanks it holds.
std::string Clean(const std::string& text) {
  static constexpr std::string_view kSpaces[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x87",
                                                 "\xE2\x80\x8A"};
  std::string blanked;
  blanked.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    size_t space = 0;
    if (static_cast<unsigned char>(c) >= 0x80) {
      for (const std::string_view s : kSpaces) {
        if (text.compare(at, s.size(), s) == 0) space = s.size();
      }
    }
    blanked += space > 0 || c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
    at += space > 0 ? space : 1;
  }
  const size_t begin = blanked.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return blanked.substr(begin, blanked.find_last_not_of(' ') - begin + 1);
}

// Refuses a text longer than any position, heading or length, before it is
// cleaned or read: GeographicLib's readers take time in proportion to the
// square of a text's length.
void CheckSize(const std::string& text, const char* what) {
  if (text.size() > kLongestTypedText) {
    throw EInputError(std::to_string(text.size()) + " bytes: a " + what + " is at most " +
                      std::to_string(kLongestTypedText) + " bytes long");
  }
}

// "1,000": a comma before three digits may be a thousands separator or a
// decimal comma, and the two readings differ a thousandfold. Refused for
// headings and lengths, with both readings offered.
void RefuseThousands(const std::string& text) {
  for (size_t comma = 1; comma + 3 < text.size(); ++comma) {
    if (text[comma] != ',' || !IsDigit(text[comma - 1]) || !IsDigit(text[comma + 1]) ||
        !IsDigit(text[comma + 2]) || !IsDigit(text[comma + 3]) ||
        (comma + 4 < text.size() && IsDigit(text[comma + 4]))) {
      continue;
    }
    const auto inNumber = [&](size_t at) { return IsDigit(text[at]) || text[at] == ',' || text[at] == '.'; };
    size_t begin = comma;
    while (begin > 0 && inNumber(begin - 1)) --begin;
    if (begin > 0 && (text[begin - 1] == '-' || text[begin - 1] == '+')) --begin;
    size_t end = comma;
    while (end < text.size() && inNumber(end)) ++end;
    const std::string number = text.substr(begin, end - begin);
    std::string thousands = ReplaceAll(number, ",", "");
    std::string message =
        Quoted(text) + " is ambiguous, a thousands separator or a decimal comma: write " + thousands;
    if (number.find_first_of(",.") == number.find_last_of(",.")) {
      std::string decimal = ReplaceAll(number, ",", ".");
      while (decimal.back() == '0' && decimal[decimal.size() - 2] != '.') decimal.pop_back();
      message += " or " + decimal;
    }
    throw EInputError(message);
  }
}

// The marks of DMS's degrees, minutes and seconds, as DMS takes them: in
// UTF-8, and the Latin-1 ones as single bytes too. A colon stands for the
// component after the last one.
constexpr std::string_view kComponentMarks[3][12] = {
    {"d", "D", "*", "\xC2\xB0", "\xB0", "\xC2\xBA", "\xBA", "\xE2\x81\xB0", "\xCB\x9A", "\xE2\x88\x98"},
    {"'", "`", "\xC2\xB4", "\xB4", "\xE2\x80\xB2", "\xE2\x80\xB5", "\xE2\x80\x98", "\xE2\x80\x99",
     "\xE2\x80\x9B", "\xCA\xB9", "\xCB\x8A", "\xCB\x8B"},
    {"\"", "\xE2\x80\xB3", "\xE2\x80\xB6", "\xCB\x9D", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x9F",
     "\xCA\xBA"}};

// The component that the mark at `at` stands for (3 for a colon), with
// the mark's size; -1 for no mark.
int ComponentMark(const std::string& dms, size_t at, size_t& size) {
  size = 1;
  if (dms[at] == ':') return 3;
  for (int component = 0; component < 3; ++component) {
    for (const std::string_view mark : kComponentMarks[component]) {
      if (!mark.empty() && dms.compare(at, mark.size(), mark) == 0) {
        size = mark.size();
        return component;
      }
    }
  }
  return -1;
}

// GeographicLib's DMS (2.1.2) writes and reads past the ends of its arrays
// of three components when a colon follows the seconds ("1'2:3:4:5",
// "1\"2:3"), and may crash. Such a text is refused before DMS sees it: its
// components are followed as DMS follows them, a colon taking the next
// one, and two minute marks in a row standing for seconds. `shown` is the
// text as it is quoted.
void RefuseTooManyComponents(const std::string& dms, const std::string& shown) {
  int next = 0;  // the component the next colon stands for
  int last = -1;
  for (size_t at = 0, size = 0; at < dms.size(); at += size) {
    int component = ComponentMark(dms, at, size);
    if (component < 0) {
      last = -1;
      continue;
    }
    if (component == 1 && last == 1) {
      component = 2;  // '' is seconds
    } else if (component == 3) {
      if (next > 2) throw EInputError(Quoted(shown) + " has more parts than degrees, minutes and seconds");
      component = next;
    }
    last = component;
    next = std::max(next, component + 1);
  }
}

// What a heading or a length is checked for before it is read.
void CheckNumberText(const std::string& text, const char* what) {
  CheckSize(text, what);
  RefuseThousands(Clean(text));
}

// Commas between two digits become full stops.
std::string DecimalCommas(std::string text) {
  for (size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == ',' && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) text[i] = '.';
  }
  return text;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  for (const std::string& part : SplitAt(text, ' ')) {
    if (!part.empty()) tokens.push_back(part);
  }
  return tokens;
}

// The components of one coordinate, given apart, as DMS reads them:
// "33", "54.0S" is "33:54.0S"; "33°", "54.0'", "S" is "33°54.0'S".
std::string JoinComponents(const std::vector<std::string>& tokens) {
  std::string joined;
  for (const std::string& token : tokens) {
    if (!joined.empty() && (IsDigit(joined.back()) || joined.back() == '.') &&
        (IsDigit(token.front()) || token.front() == '.')) {
      joined += ':';
    }
    joined += token;
  }
  return joined;
}

// A hemisphere letter that starts a token ("S33", "S") or ends one ("33S").
bool LeadingLetter(const std::string& token) {
  return IsHemisphere(token.front()) && (token.size() == 1 || !IsLetter(token[1]));
}
bool TrailingLetter(const std::string& token) {
  return IsHemisphere(token.back()) && (token.size() == 1 || !IsLetter(token[token.size() - 2]));
}

// The signs that GeographicLib's DMS reads: ASCII, and the Unicode dashes,
// minus and plus signs it takes for them.
constexpr std::string_view kSigns[] = {"-",
                                       "+",
                                       "\xE2\x80\x90",   // hyphen
                                       "\xE2\x80\x91",   // non-breaking hyphen
                                       "\xE2\x80\x93",   // en dash
                                       "\xE2\x80\x94",   // em dash
                                       "\xE2\x88\x92",   // minus sign
                                       "\xE2\x9E\x95",   // heavy plus
                                       "\xE2\x9E\x96",   // heavy minus
                                       "\xE2\x81\xA4"};  // invisible plus

// DMS multiplies a sign and a hemisphere letter, so that "-33.9S" would be
// 33.9 N; whoever writes both means the letter, or has made a slip. Either
// way the coordinate is refused. `coordinate` is one coordinate's cleaned
// text, as it is quoted. A letter counts where DMS would read it, apart
// from other letters ("nan" has none).
void RefuseSignWithLetter(const std::string& coordinate) {
  size_t letter = std::string::npos;
  for (size_t at = 0; at < coordinate.size() && letter == std::string::npos; ++at) {
    if (IsHemisphere(coordinate[at]) && (at == 0 || !IsLetter(coordinate[at - 1])) &&
        (at + 1 == coordinate.size() || !IsLetter(coordinate[at + 1]))) {
      letter = at;
    }
  }
  if (letter == std::string::npos) return;
  size_t signs = 0, sign = 0, signSize = 0;
  for (size_t at = 0; at < coordinate.size(); ++at) {
    for (const std::string_view s : kSigns) {
      if (coordinate.compare(at, s.size(), s) == 0) ++signs, sign = at, signSize = s.size();
    }
  }
  if (signs == 0) return;
  std::string message = Quoted(coordinate) + " has both a sign and a hemisphere letter";
  // Each of the two alone, where the sign leads the number: "-33.9S", "S -33 54".
  const std::string unlettered = Clean(std::string(coordinate).erase(letter, 1));
  if (signs == 1 && unlettered.compare(0, signSize, coordinate, sign, signSize) == 0) {
    message += ": write " + Clean(std::string(coordinate).erase(sign, signSize)) + " or " + unlettered;
  }
  throw EInputError(message);
}

std::string JoinedByBlanks(const std::vector<std::string>& tokens) {
  std::string joined;
  for (const std::string& token : tokens) joined += (joined.empty() ? "" : " ") + token;
  return joined;
}

void CheckLongitude(long double lon) {
  if (!(std::fabs(lon) <= 180)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", static_cast<double>(lon));
    throw EInputError("Longitude " + std::string(buf) + "d not in [-180d, 180d]");
  }
}

// MGRS with or without blanks: "34HBH5958345888", "34H BH 59583 45888",
// and the polar squares "ZGC..." and "AKR...".
bool LooksLikeMgrs(const std::string& joined) {
  size_t i = 0;
  while (i < joined.size() && i < 2 && IsDigit(joined[i])) ++i;
  // The band (or the polar zone) and the square's two letters.
  for (size_t k = 0; k < 3; ++k, ++i) {
    if (i >= joined.size() || !IsLetter(joined[i])) return false;
  }
  for (; i < joined.size(); ++i) {
    if (!IsDigit(joined[i])) return false;
  }
  return true;
}

// A UTM zone with its hemisphere ("34s", "34north") or a latitude band
// ("34H"), or a UPS hemisphere ("n", "south").
bool LooksLikeZone(const std::string& token) {
  size_t i = 0;
  while (i < token.size() && IsDigit(token[i])) ++i;
  if (i > 2 || i == token.size()) return false;
  for (size_t k = i; k < token.size(); ++k) {
    if (!IsLetter(token[k])) return false;
  }
  return true;
}

tPosition FromGeoCoords(const std::string& text) {
  try {
    const GeographicLib::GeoCoords coords(text);
    return {coords.Latitude(), coords.Longitude()};
  } catch (const GeographicLib::GeographicErr& e) {
    throw EInputError(e.what());
  }
}

// A position as the messages show it, in a form that ParsePosition reads:
// "36.14472N 15.00000E".
std::string PositionText(const tPosition& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f%c %.5f%c", std::fabs(static_cast<double>(p.Lat)),
                p.Lat < 0 ? 'S' : 'N', std::fabs(static_cast<double>(p.Lon)), p.Lon < 0 ? 'W' : 'E');
  return buf;
}

// An MGRS reference: only with digits, since the letters alone name a
// square of 100 km, and words such as "bad" read as one.
tPosition FromMgrs(const std::string& text, const std::string& joined) {
  if (IsLetter(joined.back())) {
    throw EInputError(Quoted(text) +
                      " is no position: as MGRS it names a square of 100 km, and a tip needs the digits that "
                      "follow, e.g. 34HBH5958345888");
  }
  return FromGeoCoords(joined);
}

// UTM's latitude bands, C to X without I and O: 8 degrees each from 80 S,
// X 12 degrees, to 84 N.
constexpr std::string_view kBands = "CDEFGHJKLMNPQRSTUVWX";

// The band of a latitude, or 0 outside them.
char BandOf(long double lat) {
  if (!(lat >= -80 && lat <= 84)) return 0;
  return kBands[std::min<size_t>(static_cast<size_t>((lat + 80) / 8), kBands.size() - 1)];
}

// Whether `lat` lies in `band`. The edges give way by 0.0001 degrees, some
// 11 m: a receiver takes the band from its own position and then rounds
// the metres it shows.
bool InBand(long double lat, char band) {
  const size_t index = kBands.find(band);
  const long double south = -80.0L + 8.0L * static_cast<long double>(index);
  const long double north = band == 'X' ? 84 : south + 8;
  return lat >= south - 1e-4L && lat <= north + 1e-4L;
}

// A UTM position whose zone ends in one letter ("33T", "34s"): GPS
// receivers show the latitude band there, GeographicLib reads a
// hemisphere, N or S. A band letter is read as a band, and the position
// has to lie in it. N and S are both: N, the band next to the equator or
// the northern hemisphere, gives one position either way; S, band 32 to
// 40 N or the southern hemisphere, gives two, and the text is taken where
// only one of them fits and refused where both do. `tokens` are the zone,
// easting and northing, in the order given; `zone` the zone's index.
tPosition FromUtm(const std::string& text, const std::vector<std::string>& tokens, size_t zone) {
  const std::string& given = tokens[zone];
  const char letter = static_cast<char>(given.back() & ~0x20);  // upper case
  const bool oneLetter = given.size() >= 2 && IsDigit(given[given.size() - 2]);
  if (!oneLetter || kBands.find(letter) == std::string_view::npos || letter == 'N') {
    return FromGeoCoords(JoinedByBlanks(tokens));  // a hemisphere, or what GeographicLib says of it
  }
  // The position in one hemisphere, or why there is none.
  const auto read = [&](bool north, std::string& error) -> std::optional<tPosition> {
    std::vector<std::string> hemisphere = tokens;
    hemisphere[zone] = given.substr(0, given.size() - 1) + (north ? "n" : "s");
    try {
      return FromGeoCoords(JoinedByBlanks(hemisphere));
    } catch (const EInputError& e) {
      error = e.what();
      return std::nullopt;
    }
  };
  std::string bandError, southError;
  const std::optional<tPosition> band = read(letter > 'N', bandError);
  const bool bandFits = band && InBand(band->Lat, letter);
  const std::optional<tPosition> south = letter == 'S' ? read(false, southError) : std::nullopt;
  if (bandFits && south) {
    const std::string number = given.substr(0, given.size() - 1);
    const char southBand = BandOf(south->Lat);
    throw EInputError(Quoted(text) + " can be read two ways: in latitude band S, " + PositionText(*band) +
                      "; in the southern hemisphere, " + PositionText(*south) + ". Write " + number +
                      "north or " + number + "south" +
                      (southBand != 0 ? ", or " + number + southBand + " for the southern one" : ""));
  }
  if (bandFits) return *band;
  if (south) return *south;
  if (letter == 'S') throw EInputError(southError);
  if (!band) throw EInputError(bandError);
  const char actual = BandOf(band->Lat);
  throw EInputError(Quoted(text) + " is at " + PositionText(*band) + ", " +
                    (actual != 0 ? std::string("in latitude band ") + actual : "outside the latitude bands") +
                    ", not " + letter);
}

// A latitude and a longitude, each given as its tokens.
tPosition FromLatLon(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  RefuseSignWithLetter(JoinedByBlanks(a));
  RefuseSignWithLetter(JoinedByBlanks(b));
  const std::string dmsA = JoinComponents(a), dmsB = JoinComponents(b);
  RefuseTooManyComponents(dmsA, JoinedByBlanks(a));
  RefuseTooManyComponents(dmsB, JoinedByBlanks(b));
  double lat = 0;
  double lon = 0;
  try {
    DMS::DecodeLatLon(dmsA, dmsB, lat, lon);
  } catch (const GeographicLib::GeographicErr& e) {
    throw EInputError(e.what());
  }
  CheckLongitude(lon);
  return {lat, lon};
}

// A plain signed decimal number, read without GeographicLib: the common
// case of a batch, where speed counts.
bool PlainNumber(const std::string& text, double& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto res = std::from_chars(begin, end, value, std::chars_format::fixed);
  return res.ec == std::errc() && res.ptr == end && std::isfinite(value);
}

long double Coordinate(const std::string& original, bool latitude) {
  const char* name = latitude ? "latitude" : "longitude";
  CheckSize(original, name);
  const std::string text = Clean(original);
  if (text.empty()) throw EInputError(std::string("no ") + name + " given");
  long double value = 0;
  if (!WindowCoordinate(text, latitude ? "NS" : "EW", value)) {
    RefuseSignWithLetter(text);
    const std::string joined =
        JoinComponents(Tokens(text.find('.') == std::string::npos ? DecimalCommas(text) : text));
    double number = 0;
    if (PlainNumber(joined, number)) {
      value = number;
    } else {
      DMS::flag kind = DMS::NONE;
      RefuseTooManyComponents(joined, text);
      try {
        number = DMS::Decode(joined, kind);
      } catch (const GeographicLib::GeographicErr& e) {
        throw EInputError(e.what());
      }
      if (kind == (latitude ? DMS::LONGITUDE : DMS::LATITUDE)) {
        throw EInputError(text + " is a " + (latitude ? "longitude" : "latitude") + ", not a " + name);
      }
      value = number;
    }
  }
  if (latitude && !(std::fabs(value) <= 90)) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", static_cast<double>(value));
    throw EInputError("Latitude " + std::string(buf) + "d not in [-90d, 90d]");
  }
  if (!latitude) CheckLongitude(value);
  return value;
}

// A position from its cleaned text, in any of the forms, unchecked: the
// window's forms take up to 99 degrees of latitude and 999 of longitude,
// and DMS reads "nan" as a number.
tPosition ReadPosition(const std::string& text) {
  if (text.empty()) throw EInputError("no position given");
  tPosition position;
  if (WindowPosition(text, position)) return position;

  // Two plain numbers apart by blanks and at most one comma or semicolon:
  // the common case of a batch, read without GeographicLib.
  {
    const size_t gap = text.find_first_of(" ,;");
    const size_t next = gap == std::string::npos ? gap : text.find_first_not_of(" ,;", gap);
    double lat = 0, lon = 0;
    if (next != std::string::npos &&
        text.substr(gap, next - gap).find_first_of(",;") == text.substr(gap, next - gap).find_last_of(",;") &&
        PlainNumber(text.substr(0, gap), lat) && PlainNumber(text.substr(next), lon) &&
        std::fabs(lat) <= 90 && std::fabs(lon) <= 180) {
      return {lat, lon};
    }
  }

  // A comma is a decimal comma only where no full stop is written and a
  // blank or a semicolon is there to separate latitude and longitude.
  const bool decimalCommas =
      text.find('.') == std::string::npos && text.find_first_of(" ;") != std::string::npos;
  const std::string separated = ReplaceAll(decimalCommas ? DecimalCommas(text) : text, ",", ";");
  std::vector<std::string> groups;
  for (const std::string& part : SplitAt(separated, ';')) {
    const std::string group = Clean(part);
    if (group.empty()) throw EInputError(Quoted(text) + " has an empty part");
    groups.push_back(group);
  }
  if (groups.size() == 2) return FromLatLon(Tokens(groups[0]), Tokens(groups[1]));
  if (groups.size() > 2) {
    throw EInputError(Quoted(text) + " has " + std::to_string(groups.size()) +
                      " parts: give a latitude and a longitude");
  }

  const std::vector<std::string> tokens = Tokens(groups[0]);
  std::string joined;
  for (const std::string& token : tokens) joined += token;
  if (LooksLikeMgrs(joined)) return FromMgrs(text, joined);
  if (tokens.size() == 3 && (LooksLikeZone(tokens[0]) || LooksLikeZone(tokens[2]))) {
    return FromUtm(text, tokens, LooksLikeZone(tokens[0]) ? 0 : 2);
  }
  if (tokens.size() == 1) {
    throw EInputError(Quoted(text) + " is one number: a position needs a latitude and a longitude");
  }

  // Hemisphere letters, one to each coordinate, show where one ends: after
  // its letter when the letters follow the numbers, before the next letter
  // when they lead.
  size_t lettered = 0;
  for (const std::string& token : tokens) lettered += LeadingLetter(token) || TrailingLetter(token);
  if (lettered == 2) {
    const bool leading = LeadingLetter(tokens.front());
    std::vector<std::vector<std::string>> coordinates(1);
    for (const std::string& token : tokens) {
      if (leading && LeadingLetter(token) && !coordinates.back().empty()) coordinates.emplace_back();
      coordinates.back().push_back(token);
      if (!leading && TrailingLetter(token)) coordinates.emplace_back();
    }
    if (coordinates.back().empty()) coordinates.pop_back();
    if (coordinates.size() == 2) return FromLatLon(coordinates[0], coordinates[1]);
  }
  // Else as many parts in each: degrees; degrees and minutes; degrees,
  // minutes and seconds.
  if (tokens.size() % 2 == 0 && tokens.size() <= 6) {
    const auto half = tokens.begin() + static_cast<std::ptrdiff_t>(tokens.size() / 2);
    return FromLatLon({tokens.begin(), half}, {half, tokens.end()});
  }
  throw EInputError(Quoted(text) + " has " + std::to_string(tokens.size()) +
                    " parts: give a latitude and a longitude");
}

}  // namespace

tPosition ParsePosition(const std::string& original) {
  CheckSize(original, "position");
  const tPosition position = ReadPosition(Clean(original));
  // Every reading ends in the check that every arrow's tip passes, so that
  // a table's rows are refused here, row by row, as one arrow is.
  try {
    CheckArrowTip(position);
  } catch (const ERangeError& e) {
    throw EInputError(e.what());
  }
  return position;
}

long double ParseLatitude(const std::string& text) { return Coordinate(text, true); }

long double ParseLongitude(const std::string& text) { return Coordinate(text, false); }

long double ParseHeading(const std::string& original) {
  CheckNumberText(original, "heading");
  const std::string text = Clean(original);
  if (text.empty()) throw EInputError("no heading given");
  double value = 0;
  const std::string joined = JoinComponents(Tokens(DecimalCommas(text)));
  if (!PlainNumber(joined, value)) {
    RefuseTooManyComponents(joined, text);
    try {
      value = DMS::DecodeAngle(joined);
    } catch (const GeographicLib::GeographicErr& e) {
      throw EInputError(Quoted(text) + " is not a number of degrees: " + e.what());
    }
  }
  if (!std::isfinite(value)) throw EInputError(Quoted(text) + " is not a number of degrees");
  return value;
}

long double ParseLength(const std::string& original) {
  CheckNumberText(original, "length");
  const std::string text = DecimalCommas(Clean(original));
  if (text.empty()) throw EInputError("no length given");
  size_t numberEnd = 0;
  while (numberEnd < text.size() && (IsDigit(text[numberEnd]) || text[numberEnd] == '.' ||
                                     (numberEnd == 0 && (text[0] == '+' || text[0] == '-')))) {
    ++numberEnd;
  }
  double number = 0;
  if (!PlainNumber(text.substr(0, numberEnd), number)) {
    throw EInputError(Quoted(original) + " is not a length: it has no number");
  }
  const std::string unit = LowerAscii(Clean(text.substr(numberEnd)));
  struct Unit {
    const char* name;
    long double metres;
  };
  static const Unit kUnits[] = {{"", 1},      {"m", 1},          {"km", 1000},
                                {"nm", 1852}, {"mi", 1609.344L}, {"ft", 0.3048L}};
  for (const Unit& u : kUnits) {
    if (unit != u.name) continue;
    const long double metres = number * u.metres;
    if (!(metres > 0)) throw EInputError(Quoted(original) + " is too short: a length must be more than 0");
    // Positions are written to 7 decimals, about 1 cm of latitude. The
    // arrow's shortest legs are an eighth of its length: at 1 m, 12.5 cm or
    // some eleven steps of the last decimal, so every corner is written
    // where it is and the arrow keeps its shape; much below, corners merge
    // and at a few centimetres nothing of any area is left. 1 m is also the
    // window's smallest length.
    if (metres < 1) throw EInputError(Quoted(original) + " is too short: at least 1 m");
    if (metres > 1000000) throw EInputError(Quoted(original) + " is too long: at most 1000 km");
    return metres;
  }
  throw EInputError("unit " + Quoted(unit) + " is not one of m, km, nm, mi, ft");
}

}  // namespace vanemark
