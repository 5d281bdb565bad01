#include "geo/ds02geo.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "common/text.h"

namespace vanemark {

namespace {

using ld = long double;

constexpr ld kPi = 3.141592653589793238462643383279502884L;
constexpr ld kDegToRad = kPi / 180.0L;
constexpr ld kRadToDeg = 180.0L / kPi;

constexpr char kDegree = '\xB0';

struct GeoidRow {
  int32_t number;
  const char* name;
  ld a;
  ld b;
};

// Axes as the nearest 80-bit floats to the published decimals.
constexpr std::array<GeoidRow, 25> kGeoids{{
    {1, "Perfect Sphere", 6378137.0L, 6378137.0L},
    {2, "Airy", 6377563.396L, 6356256.909237L},
    {3, "Australian_National", 6378160.0L, 6356774.719195L},
    {4, "Bessel_1841", 6377397.155L, 6356078.962818L},
    {5, "Bessel_1841_Namibia", 6377483.865L, 6356165.382966L},
    {6, "Clarke_1866", 6378206.4L, 6356583.799999L},
    {7, "Clarke_1880", 6378249.145L, 6356514.86955L},
    {8, "Everest", 6377276.345L, 6356075.41314L},
    {9, "Fischer_1960_Mercury", 6378166.0L, 6356784.283607L},
    {10, "Fischer_1968", 6378150.0L, 6356768.337244L},
    {11, "GRS_1967", 6378160.0L, 6356774.516091L},
    {12, "GRS_1980", 6378137.0L, 6356752.31414L},
    {13, "Helmert_1906", 6378200.0L, 6356818.169628L},
    {14, "Hough", 6378270.0L, 6356794.343434L},
    {15, "International", 6378388.0L, 6356911.946128L},
    {16, "Krassovsky", 6378245.0L, 6356863.018773L},
    {17, "Modified_Airy", 6377340.189L, 6356034.447939L},
    {18, "Modified_Everest", 6377304.063L, 6356103.038993L},
    {19, "Modified_Fischer_1960", 6378155.0L, 6356773.320483L},
    {21, "South_American_1969", 6378160.0L, 6356774.719195L},
    {22, "Topex_Poseidon_Pathfinder_ITRF", 6378136.3L, 6356751.6005629376L},
    {23, "WGS_60", 6378165.0L, 6356783.286959L},
    {24, "WGS_66", 6378145.0L, 6356759.769489L},
    {25, "WGS_72", 6378135.0L, 6356750.520016L},
    {26, "WGS_84", 6378137.0L, 6356752.3142451793L},
}};

// Sigma settles in two to five passes for any distance up to half the
// globe. Far beyond that its magnitude makes one ulp of sigma larger than
// the tolerance, and two neighbouring doubles can take turns for ever; this
// many passes is far more than any real case needs.
constexpr int kMaxPasses = 200;

}  // namespace

namespace {

const GeoidRow& Row(int32_t number) {
  for (const GeoidRow& row : kGeoids) {
    if (row.number == number) return row;
  }
  return kGeoids.back();  // WGS 84 for every unknown number
}

ld Flattening(const GeoidRow& row) { return std::fabs(row.a - row.b) / row.a; }

}  // namespace

void GetGeoid(int32_t number, tGeoid& geoid) {
  const GeoidRow& row = Row(number);
  geoid.Name = row.name;
  geoid.SemiMajor = row.a;
  geoid.SemiMinor = row.b;
  geoid.Flattening = Flattening(row);
  geoid.EccSquared = 2 * geoid.Flattening - geoid.Flattening * geoid.Flattening;
}

// The angles and every intermediate value are doubles, and so is the
// arithmetic between them; only the ellipsoid's constants, the distance and
// the end point are 80-bit. Carrying the intermediate arithmetic in 80 bits
// instead gives the same end points to ten decimals (1e-11 degrees, about a
// micrometre) and takes five times as long: glibc's 80-bit sine and arc
// tangent are several times slower than its double ones.
void VincentyDirect(tDirect& direct) {
  // Only a and f are needed: the same row and arithmetic as GetGeoid,
  // without filling the rest of a tGeoid on every leg.
  const GeoidRow& row = Row(direct.Ellipsoid);
  const ld a = row.a;
  const ld f = Flattening(row);
  const ld s = direct.Distance;

  const double alpha1 = static_cast<double>(direct.Azimuth * kDegToRad);
  const double tolerance = 5e-15;
  const double m = static_cast<double>(1 - f);
  const double phi1 = static_cast<double>(direct.StartPos.Lat * kDegToRad);
  const double lambda1 = static_cast<double>(direct.StartPos.Lon * kDegToRad);

  const double tanU1 = std::sin(phi1) * m / std::cos(phi1);
  const double sinAlpha1 = std::sin(alpha1);
  const double cosAlpha1 = std::cos(alpha1);
  const double twoSigma1 = 2 * std::atan2(tanU1, cosAlpha1);
  const double cosU1 = 1 / std::sqrt(tanU1 * tanU1 + 1);
  const double sinU1 = tanU1 * cosU1;
  const double sinAlpha = cosU1 * sinAlpha1;
  const double cosSqAlpha = 1 - sinAlpha * sinAlpha;
  const double w = std::sqrt(1 + cosSqAlpha * (1 / m / m - 1)) + 1;
  const double k1 = (w - 2) / w;
  const double oneMinusK1 = 1 - k1;
  const double A = (1 + k1 * k1 / 4) / oneMinusK1;
  const double B = k1 * (1 - 3 * k1 * k1 / 8);
  const double sigma0 = static_cast<double>(s / m / a / A);

  double sigma = sigma0;
  double sinSigma = 0;
  double cosSigma = 0;
  double cos2SigmaM = 0;
  double t = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    sinSigma = std::sin(sigma);
    cosSigma = std::cos(sigma);
    cos2SigmaM = std::cos(twoSigma1 + sigma);
    t = 2 * cos2SigmaM * cos2SigmaM - 1;
    const double sigmaPrev = sigma;
    const double tCosSigma = t * cosSigma;
    const double twoTMinus1 = 2 * t - 1;
    const double fourSinSqMinus3 = 4 * sinSigma * sinSigma - 3;
    const double inner = tCosSigma - B / 6 * cos2SigmaM * fourSinSqMinus3 * twoTMinus1;
    const double outer = cos2SigmaM + B / 4 * inner;
    sigma = sigma0 + B * sinSigma * outer;
    // Written so that a NaN ends the loop as well.
    if (!(std::fabs(sigma - sigmaPrev) > tolerance)) break;
  }

  const double fd = static_cast<double>(f);
  const double x = cosU1 * cosSigma * cosAlpha1 - sinU1 * sinSigma;
  const double phi2 =
      std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1, m * std::sqrt(sinAlpha * sinAlpha + x * x));
  const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
  const double C = fd / 16 * cosSqAlpha * (4 + fd * (4 - 3 * cosSqAlpha));
  const double lambda2 =
      lambda1 + lambda - (1 - C) * fd * sinAlpha * (sigma + C * sinSigma * (cos2SigmaM + C * t * cosSigma));

  direct.EndPos.Lat = phi2 * kRadToDeg;
  direct.EndPos.Lon = lambda2 * kRadToDeg;
}

// ---------------------------------------------------------------------------
// Text forms

EConvertError::EConvertError(const std::string& piece)
    : std::runtime_error("'" + piece + "' is not a valid floating point value") {}

namespace {

// Writes n >= 0 with `decimals` decimals, right-aligned in `width`
// characters. The value is first cut to 18 significant digits, then
// rounded half away from zero at the last decimal: 0.015625 with 5
// decimals gives 0.01563 where printf gives 0.01562. Zero of either sign
// is written without a minus.
std::string FixedText(double n, int width, int decimals) {
  std::string digits;  // the value times 10^decimals, as a whole number
  if (n != 0) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, n, std::chars_format::scientific, 17);
    const std::string sci(buf, res.ptr);
    // d.ddddddddddddddddde[+-]x
    std::string mantissa;
    mantissa += sci[0];
    mantissa += sci.substr(2, 17);
    const int exponent = std::stoi(sci.substr(sci.find('e') + 1));
    const int keep = exponent + 1 + decimals;  // significant digits kept
    if (keep >= static_cast<int>(mantissa.size())) {
      digits = mantissa + std::string(static_cast<size_t>(keep) - mantissa.size(), '0');
    } else {
      const bool up = keep >= 0 && mantissa[static_cast<size_t>(keep)] >= '5';
      digits = keep > 0 ? mantissa.substr(0, static_cast<size_t>(keep)) : std::string();
      if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
          ++digits[static_cast<size_t>(i)];
        } else {
          digits.insert(digits.begin(), '1');
        }
      }
    }
  }
  if (digits.size() < static_cast<size_t>(decimals) + 1) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string text = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
  if (decimals > 0) text += '.' + digits.substr(digits.size() - static_cast<size_t>(decimals));
  if (text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// A blank in the first, then the second, character becomes "0".
std::string ZeroFill(std::string text) {
  if (!text.empty() && text[0] == ' ') text[0] = '0';
  if (text.size() > 1 && text[1] == ' ') text[1] = '0';
  return text;
}

// Takes the sign off `value` and gives the hemisphere suffix for it.
std::string Hemisphere(int32_t axis, double& value) {
  const bool negative = value < 0;  // a negative zero is not negative here
  if (negative) value = -value;
  if (axis == kAxisLatitude) return negative ? " S" : " N";
  return negative ? " W" : " E";
}

// Whole degrees are truncated into a 64-bit integer, so a value of 2^63
// or more in magnitude (or none at all) has no digits to write.
bool HasDigits(double value) { return std::isfinite(value) && std::fabs(value) < 0x1p63; }

// The layout of a form with a hyphen for every digit.
std::string NoDigits(int32_t axis, const std::string& latitudeLayout, const std::string& suffix) {
  return (axis == kAxisLatitude ? latitudeLayout : "-" + latitudeLayout) + suffix;
}

std::string DegreePrefix(int32_t axis, std::string text) {
  if (text.size() > 1 && text[1] == kDegree) text.insert(0, 1, '0');
  if (text.size() > 2 && text[2] == kDegree && axis == kAxisLongitude) text.insert(0, 1, '0');
  return text;
}

}  // namespace

std::string FormatDD(int32_t axis, double value) {
  const std::string suffix = Hemisphere(axis, value);
  if (!HasDigits(value)) return NoDigits(axis, std::string("--.-----") + kDegree, suffix);
  const int width = axis == kAxisLatitude ? 8 : 9;
  return ZeroFill(FixedText(value, width, 5) + kDegree + suffix);
}

std::string FormatDMM(int32_t axis, double value) {
  const std::string suffix = Hemisphere(axis, value);
  if (!HasDigits(value)) return NoDigits(axis, std::string("--") + kDegree + " --.-----'", suffix);
  const double x = value;
  const int64_t degrees = static_cast<int64_t>(x);
  const double minutes = static_cast<double>((ld{x} - degrees) * 60);
  const std::string minutesText = ZeroFill(FixedText(minutes, 8, 5));
  return DegreePrefix(axis, std::to_string(degrees) + kDegree + ' ' + minutesText + '\'' + suffix);
}

std::string FormatDMS(int32_t axis, double value) {
  const std::string suffix = Hemisphere(axis, value);
  if (!HasDigits(value)) return NoDigits(axis, std::string("--") + kDegree + " --' --.---\"", suffix);
  const double x = value;
  const double D = static_cast<double>(static_cast<int64_t>(x));
  const double M = static_cast<double>(static_cast<int64_t>((ld{x} - D) * 60));
  const double S = static_cast<double>((x - (ld{M} / 60 + D)) * 3600);
  const std::string degreeText = ZeroFill(FixedText(D, axis == kAxisLatitude ? 2 : 3, 0));
  const std::string minuteText = ZeroFill(FixedText(M, 2, 0));
  const std::string secondText = ZeroFill(FixedText(S, 6, 3) + '"');
  return DegreePrefix(axis, degreeText + kDegree + ' ' + minuteText + "' " + secondText + suffix);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number with optional blanks around it: [sign] digits [. digits]
// [e|E [sign] digits], where either side of the full stop may be empty but
// not both. Anything else, the empty piece included, is the conversion
// error. The full stop is the separator whatever the locale.
ld ToNumber(const std::string& piece) {
  size_t begin = 0;
  size_t end = piece.size();
  while (begin < end && piece[begin] == ' ') ++begin;
  while (end > begin && piece[end - 1] == ' ') --end;

  size_t i = begin;
  if (i < end && (piece[i] == '+' || piece[i] == '-')) ++i;
  const size_t mantissaStart = i;
  size_t digitCount = 0;
  while (i < end && IsDigit(piece[i])) ++i, ++digitCount;
  if (i < end && piece[i] == '.') {
    ++i;
    while (i < end && IsDigit(piece[i])) ++i, ++digitCount;
  }
  bool valid = digitCount > 0;
  if (valid && i < end && (piece[i] == 'e' || piece[i] == 'E')) {
    ++i;
    if (i < end && (piece[i] == '+' || piece[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < end && IsDigit(piece[i])) ++i, ++exponentDigits;
    valid = exponentDigits > 0;
  }
  if (!valid || i != end) throw EConvertError(piece);

  ld value = 0;
  const auto res = std::from_chars(piece.data() + mantissaStart, piece.data() + end, value);
  // Out of range is not a number we can hold either.
  if (res.ec != std::errc() || res.ptr != piece.data() + end) throw EConvertError(piece);
  return piece[begin] == '-' ? -value : value;
}

void ReplaceAll(std::string& text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
}

// The first W and then the first S become "0"; either makes the value
// negative. A second one stays and spoils the number.
double HemisphereSign(std::string& piece) {
  double sign = 1;
  for (char letter : {'W', 'S'}) {
    const size_t at = piece.find(letter);
    if (at != std::string::npos) {
      piece[at] = '0';
      sign = -1;
    }
  }
  return sign;
}

// Splits at the first degree sign: the degrees before it as they stand,
// the rest after it trimmed. Without a degree sign the degrees are empty.
void SplitAtDegree(const std::string& text, std::string& degrees, std::string& rest) {
  const size_t at = text.find(kDegree);
  if (at == std::string::npos) {
    degrees.clear();
    rest = TrimControls(text);
  } else {
    degrees = text.substr(0, at);
    rest = TrimControls(text.substr(at + 1));
  }
}

}  // namespace

double ParseDD(const std::string& text) {
  const double sign = text.find_first_of("SW") != std::string::npos ? -1.0 : 1.0;
  std::string piece = text;
  for (char c : {'N', 'S', 'E', 'W', kDegree, ' '}) ReplaceAll(piece, c, '0');
  return static_cast<double>(ToNumber(piece)) * sign;
}

double ParseDMM(const std::string& text) {
  std::string degrees;
  std::string minutes;
  SplitAtDegree(text, degrees, minutes);
  const double sign = HemisphereSign(minutes);
  for (char c : {'E', 'N', '`', '\'', ' '}) ReplaceAll(minutes, c, '0');
  const ld degreeValue = ToNumber(degrees);
  const ld value = degreeValue + ToNumber(minutes) / 60;
  return static_cast<double>(value) * sign;
}

double ParseDMS(const std::string& text) {
  std::string degrees;
  std::string rest;
  SplitAtDegree(text, degrees, rest);
  const size_t grave = rest.find('`');
  if (grave != std::string::npos) rest[grave] = ' ';
  const size_t apostrophe = rest.find('\'');
  std::string minutes;
  std::string seconds;
  if (apostrophe == std::string::npos) {
    seconds = TrimControls(rest);
  } else {
    rest[apostrophe] = ' ';
    minutes = rest.substr(0, apostrophe + 1);
    seconds = TrimControls(rest.substr(apostrophe + 1));
  }
  const double sign = HemisphereSign(seconds);
  for (char c : {'E', 'N', '"', ' '}) ReplaceAll(seconds, c, '0');
  const ld degreeValue = ToNumber(degrees);
  const ld minuteValue = ToNumber(minutes);
  const ld value = degreeValue + minuteValue / 60 + ToNumber(seconds) / 3600;
  return static_cast<double>(value) * sign;
}

}  // namespace vanemark
