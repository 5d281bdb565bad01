// A forecast's valid times as the user types them and as names and files
// show them. A time is whole seconds since 1970-01-01 00:00 UTC, always
// UTC: forecasts are made and named in UTC, and nothing here reads the
// machine's time zone or locale.
#pragma once

#include <cstdint>
#include <string>

namespace vanemark {

// One valid time or an inclusive range of them.
struct tTimeRange {
  std::int64_t From = INT64_MIN;  // seconds since 1970-01-01 UTC; INT64_MIN: no lower end
  std::int64_t To = INT64_MAX;    // INT64_MAX: no upper end
  bool Contains(std::int64_t t) const { return t >= From && t <= To; }
};

// A time as --time takes it, in UTC, from year 1 to 9999. Legal texts:
//   "2026-12-16T06:00Z"     minutes
//   "2026-12-16T06:00:00Z"  seconds
//   "2026-12-16 06:00"      a blank for the T; the Z may be left out, or
//   "2026-12-16 06:00 UTC"  written as UTC (letter case ignored)
//   "2026-12-16T06Z"        the hour alone
//   "20261216-0600"         as files are named ({time}, FileTimeText)
// Illegal texts and what() for them:
//   ""                        "no time given"
//   "16.12.2026 06:00"        "\"16.12.2026 06:00\" is not a time: write it as 2026-12-16T06:00Z"
//   "2026-12-16T06:00+02:00"  "\"2026-12-16T06:00+02:00\" is not in UTC: forecasts keep UTC, write
//                             it with Z, e.g. 2026-12-16T04:00Z"
//   "2026-13-01T00:00Z"       "\"2026-13-01T00:00Z\": there is no month 13"
//   "2026-02-30T00:00Z"       "\"2026-02-30T00:00Z\": February 2026 has 28 days"
//   "2026-12-16T24:00Z"       "\"2026-12-16T24:00Z\": hours run from 00 to 23"
//   "2026-12-16T06:60Z"       "\"2026-12-16T06:60Z\": minutes and seconds run from 00 to 59"
//   "2026-12-16"              "\"2026-12-16\" is a day: give the time as well, e.g. 2026-12-16T06:00Z"
//                             (a day is a range, ParseTimeRange)
// Throws EFieldInput (field/field_input.h).
std::int64_t ParseValidTime(const std::string& text);

// --time's text: one time, a whole day or a range. Legal texts:
//   "2026-12-16T06:00Z"                    that time alone
//   "2026-12-16"                           the day, 00:00 to 23:59:59 UTC
//   "2026-12-16T06:00Z/2026-12-17T06:00Z"  both ends included
//   "2026-12-16/2026-12-17"                from the start of one day to the end of the other
//   "2026-12-16T06:00Z/"                   from then on
//   "/2026-12-17T06:00Z"                   until then
// Illegal texts and what() for them, beside ParseValidTime's:
//   "/"                                    "\"/\" is a range without ends: give one of them at least"
//   "2026-12-17/2026-12-16"                "\"2026-12-17/2026-12-16\" ends before it begins"
//   "2026-12-16T06:00Z/B/C"                "\"2026-12-16T06:00Z/B/C\" has more than two ends"
// Throws EFieldInput.
tTimeRange ParseTimeRange(const std::string& text);

// "2026-12-16 06:00 UTC", as arrows are named; seconds are shown only
// where they are not zero ("2026-12-16 06:00:30 UTC").
std::string ValidTimeText(std::int64_t t);

// (RFC 3339's "2026-12-16T06:00:00Z", as KML and GeoJSON keep a time, is
// UtcText in arrow/fields.h.)

// "20261216-0600", for file names: no character any file system refuses.
std::string FileTimeText(std::int64_t t);

// Seconds since 1970-01-01 UTC of a date and time in the proleptic
// Gregorian calendar; nothing is checked. And back.
std::int64_t UtcSeconds(int year, int month, int day, int hour, int minute, int second);
struct tUtcTime {
  int Year = 1970, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};
tUtcTime UtcTimeOf(std::int64_t t);

}  // namespace vanemark
