/*
 * Turns typed UTC times into seconds since 1970 and back into text. ReadTime is the one parser
 * behind both entry points: it reads the fields with Digits, has CheckDate refuse impossible
 * dates, and only then calls UtcSeconds, which checks nothing itself. ParseTimeRange splits at the
 * slash and widens a bare day to its last second. The text functions go the other way through
 * UtcTimeOf. Bad input leaves as EFieldInput, and no state is kept between calls.
 */
#include "field/valid_time.h"

#include <cstdio>

#include "common/text.h"
#include "field/field_input.h"

namespace vanemark {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `digits` digits at `at`.
bool Digits(const std::string& text, size_t& at, int digits, int& value) {
  // `at` moves past each digit read, so calls chain along the text; on failure it stops at the
  // offending place and `value` holds only the digits before it.
  value = 0;
  for (int i = 0; i < digits; ++i, ++at) {
    if (at >= text.size() || !IsDigit(text[at])) return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must already be 1 to 12, since it indexes the table; CheckDate tests it first.
int DaysIn(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

void CheckDate(const std::string& text, int year, int month, int day) {
  if (year < 1) throw EFieldInput(Quoted(text) + ": there is no year 0");
  if (month < 1 || month > 12)
    throw EFieldInput(Quoted(text) + ": there is no month " + std::to_string(month));
  if (day < 1 || day > DaysIn(year, month)) {
    throw EFieldInput(Quoted(text) + ": " + kMonthNames[month - 1] + " " + std::to_string(year) + " has " +
                      std::to_string(DaysIn(year, month)) + " days");
  }
}

std::string NotATime(const std::string& text) {
  return Quoted(text) + " is not a time: write it as 2026-12-16T06:00Z";
}

// A time, or (when `day` is given) a date alone, which sets *day and
// returns the day's first second.
std::int64_t ReadTime(const std::string& original, bool* day) {
  const std::string text = Trimmed(original);
  if (text.empty()) throw EFieldInput("no time given");
  int year = 0, month = 0, dd = 0, hour = 0, minute = 0, second = 0;
  size_t at = 0;
  // 20261216-0600
  if (text.size() == 13 && text[8] == '-') {
    // A separate cursor, so that a failed attempt here leaves `at` at 0 for the dashed form below.
    // `++p == 9` steps over the dash at index 8.
    size_t p = 0;
    int hhmm = 0;
    if (Digits(text, p, 4, year) && Digits(text, p, 2, month) && Digits(text, p, 2, dd) && ++p == 9 &&
        Digits(text, p, 4, hhmm)) {
      CheckDate(text, year, month, dd);
      // 0600 is read as the number 600: 600 / 100 is hour 6 and 600 % 100 is minute 0.
      hour = hhmm / 100;
      minute = hhmm % 100;
      if (hour > 23) throw EFieldInput(Quoted(text) + ": hours run from 00 to 23");
      if (minute > 59) throw EFieldInput(Quoted(text) + ": minutes and seconds run from 00 to 59");
      return UtcSeconds(year, month, dd, hour, minute, 0);
    }
  }
  // Each size test runs before its text[at++], which both checks the dash and steps over it.
  if (!Digits(text, at, 4, year) || at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, month) ||
      at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, dd)) {
    throw EFieldInput(NotATime(text));
  }
  if (at == text.size()) {
    CheckDate(text, year, month, dd);
    // Null comes from ParseValidTime, which needs a single time; ParseTimeRange passes a flag and
    // can take a whole day.
    if (!day) {
      throw EFieldInput(Quoted(text) + " is a day: give the time as well, e.g. " + text + "T06:00Z");
    }
    *day = true;
    return UtcSeconds(year, month, dd, 0, 0, 0);
  }
  if (text[at] != 'T' && text[at] != 't' && text[at] != ' ') throw EFieldInput(NotATime(text));
  ++at;
  if (!Digits(text, at, 2, hour)) throw EFieldInput(NotATime(text));
  if (at < text.size() && text[at] == ':') {
    ++at;
    if (!Digits(text, at, 2, minute)) throw EFieldInput(NotATime(text));
    if (at < text.size() && text[at] == ':') {
      ++at;
      if (!Digits(text, at, 2, second)) throw EFieldInput(NotATime(text));
    }
  }
  // Whatever follows the time is taken as the zone, so leftovers such as a third colon are refused
  // at the end. The upper-casing covers ASCII letters only and needs no locale.
  std::string zone = Trimmed(text.substr(at));
  for (char& c : zone) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  CheckDate(text, year, month, dd);
  if (hour > 23) throw EFieldInput(Quoted(text) + ": hours run from 00 to 23");
  if (minute > 59 || second > 59) throw EFieldInput(Quoted(text) + ": minutes and seconds run from 00 to 59");
  const std::int64_t t = UtcSeconds(year, month, dd, hour, minute, second);
  if (zone.empty() || zone == "Z" || zone == "UTC") return t;
  // An offset: say what it would be in UTC rather than guess.
  int offsetHours = 0, offsetMinutes = 0;
  size_t z = 1;
  if ((zone[0] == '+' || zone[0] == '-') && Digits(zone, z, 2, offsetHours)) {
    if (z < zone.size() && zone[z] == ':') ++z;
    if (z < zone.size()) Digits(zone, z, 2, offsetMinutes);
    const int sign = zone[0] == '+' ? 1 : -1;
    // A zone with + is ahead of UTC, so its offset is subtracted: 06:00+02:00 becomes 04:00Z.
    const tUtcTime utc = UtcTimeOf(t - sign * (offsetHours * 3600 + offsetMinutes * 60));
    char example[32];
    std::snprintf(example, sizeof example, "%04d-%02d-%02dT%02d:%02dZ", utc.Year, utc.Month, utc.Day,
                  utc.Hour, utc.Minute);
    throw EFieldInput(Quoted(text) + " is not in UTC: forecasts keep UTC, write it with Z, e.g. " + example);
  }
  throw EFieldInput(NotATime(text));
}

}  // namespace

std::int64_t ParseValidTime(const std::string& text) { return ReadTime(text, nullptr); }

tTimeRange ParseTimeRange(const std::string& original) {
  const std::string text = Trimmed(original);
  const size_t slash = text.find('/');
  if (slash == std::string::npos) {
    bool day = false;
    const std::int64_t t = ReadTime(text, &day);
    // A day has 86400 seconds and the range includes both ends, so its last second is the first
    // plus 86399.
    return {t, day ? t + 86399 : t};
  }
  if (text.find('/', slash + 1) != std::string::npos) {
    throw EFieldInput(Quoted(text) + " has more than two ends");
  }
  const std::string from = Trimmed(text.substr(0, slash)), to = Trimmed(text.substr(slash + 1));
  if (from.empty() && to.empty()) {
    throw EFieldInput(Quoted(text) + " is a range without ends: give one of them at least");
  }
  // Starts open at both ends through the member defaults, so an empty side stays unlimited and
  // cannot trip the order check below.
  tTimeRange range;
  if (!from.empty()) {
    bool day = false;
    range.From = ReadTime(from, &day);
  }
  if (!to.empty()) {
    bool day = false;
    range.To = ReadTime(to, &day);
    if (day) range.To += 86399;
  }
  if (range.To < range.From) throw EFieldInput(Quoted(text) + " ends before it begins");
  return range;
}

// Days from civil and back: Howard Hinnant's algorithms ("chrono-Compatible
// Low-Level Date Algorithms"), exact for every proleptic Gregorian date.
std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  // Years are counted from March, so the leap day falls last and January and February belong to
  // the year before. 1970-01-01 gives y 1969, era 4, yoe 369, doy 306 and doe 135080, and 584388 +
  // 135080 - 719468 is day 0.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  // Division truncates toward zero, so 399 is taken off first to round a negative year down.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

tUtcTime UtcTimeOf(std::int64_t t) {
  std::int64_t days = t / 86400;
  std::int64_t rest = t % 86400;
  // Times before 1970 leave a negative remainder: -1 becomes day -1 with rest 86399, which is
  // 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Counts months from March as 0, so 10 and 11 are January and February, for which the year goes
  // up by one below.
  const std::int64_t mp = (5 * doy + 2) / 153;
  tUtcTime u;
  u.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  u.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  u.Year = static_cast<int>(yoe + era * 400 + (u.Month <= 2 ? 1 : 0));
  u.Hour = static_cast<int>(rest / 3600);
  u.Minute = static_cast<int>(rest / 60 % 60);
  u.Second = static_cast<int>(rest % 60);
  return u;
}

std::string ValidTimeText(std::int64_t t) {
  const tUtcTime u = UtcTimeOf(t);
  char text[48];
  if (u.Second != 0) {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", u.Year, u.Month, u.Day, u.Hour,
                  u.Minute, u.Second);
  } else {
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d UTC", u.Year, u.Month, u.Day, u.Hour,
                  u.Minute);
  }
  return text;
}

std::string FileTimeText(std::int64_t t) {
  const tUtcTime u = UtcTimeOf(t);
  char text[48];
  // Seconds are dropped, so times within the same minute give the same text.
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d", u.Year, u.Month, u.Day, u.Hour, u.Minute);
  return text;
}

}  // namespace vanemark
