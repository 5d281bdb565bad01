/*
 * Builds the whole text of an arrow's track in memory, then hands the finished bytes to a single
 * file write. WriteArrowTrack packs its arguments for ArrowTrackText, which fetches the outline,
 * opens the text with TrackHeadText and adds a line per corner with AppendTrackPoint. The head has
 * to come first, since it states how many point lines follow. Both pieces end their lines through
 * AddLine, so the length limit and line ending are decided in one place.
 */
#include "arrow/track_file.h"

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vanemark {

std::string CommasToBars(const std::string& text) {
  std::string result = text;
  for (char& c : result) {
    if (c == ',') c = '|';
  }
  return result;
}

tLocalTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  // Uses the same reading as the fields above; a second reading could already lie in the next
  // second.
  const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
  tLocalTime time;
  // std::tm counts years from 1900 and months from 0, so 105 and 11 become 2005 and 12.
  time.Year = local.tm_year + 1900;
  time.Month = local.tm_mon + 1;
  time.Day = local.tm_mday;
  time.Hour = local.tm_hour;
  time.Minute = local.tm_min;
  time.Second = local.tm_sec;
  time.Millisecond =
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count() % 1000);
  if (time.Millisecond < 0) time.Millisecond += 1000;
  return time;
}

long double DayCount(const tLocalTime& time) {
  const std::chrono::sys_days date = std::chrono::year{time.Year} /
                                     std::chrono::month{static_cast<unsigned>(time.Month)} /
                                     std::chrono::day{static_cast<unsigned>(time.Day)};
  const std::chrono::sys_days epoch = std::chrono::year{1899} / std::chrono::December / std::chrono::day{30};
  const long double days = static_cast<long double>((date - epoch).count());
  // 14:30:15 gives 52,215,000 ms, which over the 86,400,000 of a day is 0.6043403.
  const long double ms =
      ((time.Hour * 60.0L + time.Minute) * 60.0L + time.Second) * 1000.0L + time.Millisecond;
  return days + ms / 86400000.0L;
}

namespace {

// printf "%W.Pf" with the full stop whatever the locale, for any value:
// the largest long double has 4933 integer digits.
std::string Fixed(long double value, int width, int decimals) {
  // Enough for ordinary coordinates and day counts; the heap is used only when to_chars reports
  // that the value does not fit.
  char small[128];
  std::vector<char> large;
  char* buf = small;
  auto res = std::to_chars(small, small + sizeof small, value, std::chars_format::fixed, decimals);
  if (res.ec == std::errc::value_too_large) {
    large.resize(static_cast<size_t>(std::numeric_limits<long double>::max_exponent10 + decimals + 16));
    // The integer part can have max_exponent10 + 1 digits; the 16 covers that extra digit, the
    // sign and the separator.
    buf = large.data();
    res = std::to_chars(buf, buf + large.size(), value, std::chars_format::fixed, decimals);
  }
  // Nothing is left that could fail; were it to, its buffer holds nothing.
  if (res.ec != std::errc()) throw std::length_error("a number too long to write");
  std::string text;
  // Some C++ libraries (MinGW's) write long doubles through the C library,
  // which puts in the C locale's decimal separator: whatever stands between
  // the digits becomes one full stop.
  for (const char* c = buf; c < res.ptr; ++c) {
    const bool kept = (*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || *c == '-';  // "inf", "nan"
    if (kept) {
      text += *c;
    } else if (text.empty() || text.back() != '.') {
      text += '.';
    }
  }
  // Pads on the left and never cuts: 18.4 at width 11 with 6 decimals is "18.400000" behind two
  // blanks, while a longer number keeps its full length.
  if (text.size() < static_cast<size_t>(width)) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

// printf "%3.3d": at least three digits, the sign in front of them.
std::string ColourText(int32_t colour) {
  // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
  const int64_t magnitude = colour < 0 ? -int64_t{colour} : int64_t{colour};
  std::string digits = std::to_string(magnitude);
  // 7 becomes "007" and -7 becomes "-007".
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return colour < 0 ? "-" + digits : digits;
}

std::string TwoDigits(int n) {
  // Keeps the last two digits, so 5 gives "05". A negative n would yield characters that are not
  // digits.
  return std::string(1, static_cast<char>('0' + n / 10 % 10)) + static_cast<char>('0' + n % 10);
}

// "dd-mmm-yy, hh:nn:ss" with English month names, whatever the locale.
std::string DateTimeText(const tLocalTime& time) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A month outside 1..12 is written as Jan instead of indexing past the table.
  const int month = time.Month >= 1 && time.Month <= 12 ? time.Month - 1 : 0;
  return TwoDigits(time.Day) + "-" + kMonths[month] + "-" + TwoDigits(time.Year % 100) + ", " +
         TwoDigits(time.Hour) + ":" + TwoDigits(time.Minute) + ":" + TwoDigits(time.Second);
}

constexpr size_t kMaxLine = 250;

void AddLine(std::string& file, const std::string& line) {
  // The limit excludes CR LF, so a full line takes 252 bytes.
  file += line.substr(0, kMaxLine);
  file += "\r\n";
}

}  // namespace

void WriteArrowTrack(const tPosition& position, int32_t length, int32_t heading, int32_t ellipsoid,
                     int32_t fillStyle, int32_t colour, const std::string& description,
                     const std::filesystem::path& path, const std::function<tLocalTime()>& clock) {
  CheckArrowTip(position);
  const tArrowTrack arrow{.Tip = position,
                          .Length = length,
                          .Heading = heading,
                          .Ellipsoid = ellipsoid,
                          .FillStyle = fillStyle,
                          .Colour = colour,
                          .Description = description};
  // The text is complete before the write begins, so an exception while building it leaves `path`
  // untouched.
  WriteFileAtomically(path, ArrowTrackText(arrow, clock));
}

std::string TrackHeadText(int32_t colour, const std::string& description, int32_t fillStyle, size_t points) {
  // Every RGB number up to 16777215 fits in eight characters; only longer values, such as large
  // negative ones, lose their last digits.
  const std::string colourText = ColourText(colour).substr(0, 8);
  std::string descriptionField = CommasToBars(description);
  // A line break would end the track line early and shift every line after
  // it: the file would no longer be a track file.
  for (char& c : descriptionField) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Counts bytes, and follows one-for-one replacements, so the field is exactly 35 wide: an
  // 18-byte description gains 17 blanks.
  descriptionField.resize(35, ' ');

  std::string file;
  AddLine(file, "OziExplorer Track Point File Version 2.1");
  AddLine(file, "WGS 84");
  AddLine(file, "Altitude is in Feet");
  AddLine(file, "Reserved 3");
  AddLine(file, "0,1," + colourText + "," + descriptionField + ",1,10," + std::to_string(fillStyle) + "," +
                    colourText);
  // Must equal the number of AppendTrackPoint calls that follow; nothing here checks it.
  AddLine(file, std::to_string(points));
  return file;
}

std::string TrackDateTimeText(const tLocalTime& time) { return DateTimeText(time); }

void AppendTrackPoint(std::string& file, const tPosition& point, bool newSegment, long double dayCount,
                      const std::string& dateTime) {
  AddLine(file, Fixed(point.Lat, 11, 6) + "," + Fixed(point.Lon, 11, 6) + "," + (newSegment ? "1" : "0") +
                    "," + Fixed(-777.0L, 7, 1) + "," + Fixed(dayCount, 13, 7) + ", " + dateTime);
}

std::string ArrowTrackText(const tArrowTrack& arrow, const std::function<tLocalTime()>& clock) {
  const std::string dateTime = DateTimeText(clock());
  // Heading goes before length here, the reverse of WriteArrowTrack; both are int32_t, so a swap
  // would compile.
  const std::array<tPosition, 8> points =
      ArrowOutline(arrow.Tip, arrow.Heading, arrow.Length, arrow.Ellipsoid);
  std::string file = TrackHeadText(arrow.Colour, arrow.Description, arrow.FillStyle, points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // The clock is read again for each point, nine readings in all, while `dateTime` stays fixed.
    // Only the first point opens a segment, which keeps the outline one line.
    AppendTrackPoint(file, points[i], i == 0, DayCount(clock()), dateTime);
  }
  return file;
}

}  // namespace vanemark
