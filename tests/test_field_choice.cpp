// Valid times as typed and shown, and the choice of a field among a file's
// messages, on lists of messages made here as a reader would list them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "arrow/fields.h"  // UtcText, as files keep a valid time
#include "field/field_choice.h"
#include "field/field_input.h"
#include "field/valid_time.h"

namespace vanemark {
namespace {

// Seconds of the times below, from Python's datetime.
constexpr std::int64_t k16th0600 = 1797400800;  // 2026-12-16T06:00:00Z
// Six hours are 21600 seconds, which links these constants: 1797379200 + 21600 = 1797400800, the
// 06:00 above. The tables below compare results with these numbers, so a new one must come from
// outside the code under test.
constexpr std::int64_t k16th0000 = 1797379200;  // 2026-12-16T00:00:00Z
constexpr std::int64_t k16th1200 = 1797422400;  // 2026-12-16T12:00:00Z
constexpr std::int64_t k17th0000 = 1797465600;  // 2026-12-17T00:00:00Z
constexpr std::int64_t k17th0600 = 1797487200;  // 2026-12-17T06:00:00Z
constexpr std::int64_t k17th2359 = 1797551999;  // 2026-12-17T23:59:59Z
// One second before k17th0000: a day given as a range ends on its own last second, 1797465600 - 1,
// and not on the next midnight.
constexpr std::int64_t k16th2359 = 1797465599;  // 2026-12-16T23:59:59Z
constexpr std::int64_t kLeapDay = 1709229600;   // 2024-02-29T18:00:00Z

// Runs f and gives the type of its exception together with the text, so that a table entry pins
// down both. A normal return gives "no error". An exception of another type passes through and
// fails the test.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EFieldInput& e) {
    return std::string("EFieldInput: ") + e.what();
  } catch (const EForecastError& e) {
    return std::string("EForecastError: ") + e.what();
  }
  return "no error";
}

// A time without a zone is read as UTC, minutes and seconds left out count as 0, and neither
// letter case nor blanks at the ends matter. The last two entries are in the years 1 and 9999:
// their seconds are negative or beyond 32 bits, so the result has to be a signed 64-bit number.
TEST(ValidTime, LegalTextsAsTheHeaderGivesThem) {
  struct Case {
    const char* text;
    std::int64_t seconds;
  } cases[] = {
      {"2026-12-16T06:00Z", k16th0600},
      {"2026-12-16T06:00:00Z", k16th0600},
      {"2026-12-16T06:00:30Z", k16th0600 + 30},
      {"2026-12-16 06:00", k16th0600},
      {"2026-12-16 06:00 UTC", k16th0600},
      {"2026-12-16t06:00utc", k16th0600},
      {"2026-12-16T06Z", k16th0600},
      {"20261216-0600", k16th0600},
      {"  2026-12-16T06:00Z  ", k16th0600},
      {"2024-02-29T18:00Z", kLeapDay},
      {"2000-02-29T00:00Z", 951782400},
      {"0001-01-01T00:00Z", -62135596800},
      {"9999-12-31T23:59Z", 253402300740},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseValidTime(c.text), c.seconds);
  }
}

// An offset is refused, yet the message works out the UTC time to type instead: 06:00+02:00
// becomes 04:00Z and 01:00-0330 becomes 04:30Z. February 1900 has 28 days because a year divisible
// by 100 is a leap year only if 400 divides it too, as with the 2000-02-29 accepted above.
TEST(ValidTime, IllegalTextsSayWhatIsWrong) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "no time given"},
      {"16.12.2026 06:00", "\"16.12.2026 06:00\" is not a time: write it as 2026-12-16T06:00Z"},
      {"2026-12-16T06:00+02:00",
       "\"2026-12-16T06:00+02:00\" is not in UTC: forecasts keep UTC, write it with Z, e.g. "
       "2026-12-16T04:00Z"},
      {"2026-12-16T01:00-0330",
       "\"2026-12-16T01:00-0330\" is not in UTC: forecasts keep UTC, write it with Z, e.g. "
       "2026-12-16T04:30Z"},
      {"2026-13-01T00:00Z", "\"2026-13-01T00:00Z\": there is no month 13"},
      {"2026-02-30T00:00Z", "\"2026-02-30T00:00Z\": February 2026 has 28 days"},
      {"1900-02-29T00:00Z", "\"1900-02-29T00:00Z\": February 1900 has 28 days"},
      {"2026-04-31T00:00Z", "\"2026-04-31T00:00Z\": April 2026 has 30 days"},
      {"2026-12-16T24:00Z", "\"2026-12-16T24:00Z\": hours run from 00 to 23"},
      {"2026-12-16T06:60Z", "\"2026-12-16T06:60Z\": minutes and seconds run from 00 to 59"},
      {"2026-12-16", "\"2026-12-16\" is a day: give the time as well, e.g. 2026-12-16T06:00Z"},
      {"2026-12-16T6:00Z", "\"2026-12-16T6:00Z\" is not a time: write it as 2026-12-16T06:00Z"},
      {"2026-12-16T06:00Zulu", "\"2026-12-16T06:00Zulu\" is not a time: write it as 2026-12-16T06:00Z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The prefix demands an EFieldInput, so the right words under another exception type still
    // fail.
    EXPECT_EQ(MessageOf([&] { ParseValidTime(c.text); }), std::string("EFieldInput: ") + c.message);
  }
}

// Both ends belong to the range. A single time gives From equal to To; a day runs from 00:00:00 to
// 23:59:59, so 2026-12-16/2026-12-17 ends at 1797551999. An end left out becomes the smallest or
// largest 64-bit number, which leaves that side open.
TEST(ValidTime, RangesAsTheHeaderGivesThem) {
  struct Case {
    const char* text;
    std::int64_t from, to;
  } cases[] = {
      {"2026-12-16T06:00Z", k16th0600, k16th0600},
      {"2026-12-16", k16th0000, k16th2359},
      {"2026-12-16T06:00Z/2026-12-17T06:00Z", k16th0600, k17th0600},
      {"2026-12-16/2026-12-17", k16th0000, k17th2359},
      {"2026-12-16T06:00Z/", k16th0600, INT64_MAX},
      {"/2026-12-17T06:00Z", INT64_MIN, k17th0600},
      {"2026-12-16T06:00Z / 2026-12-16T06:00Z", k16th0600, k16th0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const tTimeRange range = ParseTimeRange(c.text);
    EXPECT_EQ(range.From, c.from);
    EXPECT_EQ(range.To, c.to);
  }
  // Either end may be missing, but not both. Ends in the wrong order are an error and are not
  // swapped, while equal ends pass above. A bad date inside a range is quoted alone, without the
  // other end.
  struct Bad {
    const char* text;
    const char* message;
  } bad[] = {
      {"/", "\"/\" is a range without ends: give one of them at least"},
      {"2026-12-17/2026-12-16", "\"2026-12-17/2026-12-16\" ends before it begins"},
      {"2026-12-16T06:00Z/B/C", "\"2026-12-16T06:00Z/B/C\" has more than two ends"},
      {"2026-12-16/2026-13-01", "\"2026-13-01\": there is no month 13"},
  };
  for (const Bad& c : bad) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MessageOf([&] { ParseTimeRange(c.text); }), std::string("EFieldInput: ") + c.message);
  }
}

TEST(ValidTime, TextsOfATime) {
  EXPECT_EQ(ValidTimeText(k16th0600), "2026-12-16 06:00 UTC");
  // ValidTimeText shows seconds only when they are not 0; UtcText below writes them even then.
  EXPECT_EQ(ValidTimeText(k16th0600 + 30), "2026-12-16 06:00:30 UTC");
  EXPECT_EQ(UtcText(kLeapDay), "2024-02-29T18:00:00Z");
  // ParseValidTime accepts this form too, so the text reads back: 20261216-0600 gives k16th0600
  // again.
  EXPECT_EQ(FileTimeText(k16th0600), "20261216-0600");
  // One second before 1970 belongs to the day before. Division that rounds toward zero would put
  // -1 into day 0 with a negative time of day; it has to round down to day -1, which leaves 86399
  // seconds, 23:59:59.
  EXPECT_EQ(ValidTimeText(-1), "1969-12-31 23:59:59 UTC");
}

// Every day from 1600 to 2400, against the standard library's calendar.
TEST(ValidTime, CalendarAgreesWithTheStandardLibrary) {
  using namespace std::chrono;
  // The days span two full 400-year cycles of 146097 days, 292194 in all, so centuries with a leap
  // day (1600, 2000) and without one (1700, 1900) both come up. The end, 2400-01-01, is left out.
  for (sys_days day = sys_days(year(1600) / January / 1); day < sys_days(year(2400) / January / 1);
       day += days(1)) {
    const year_month_day ymd(day);
    // 3723 is 01:02:03 (3600 + 120 + 3), three different numbers, so hours, minutes and seconds
    // that change places are noticed. The day count is widened before the multiplication because
    // 32 bits overflow from day 24856 on, in 2038.
    const std::int64_t seconds = std::int64_t{day.time_since_epoch().count()} * 86400 + 3723;
    const tUtcTime u = UtcTimeOf(seconds);
    // ASSERT ends the test at the first wrong day; EXPECT could report hundreds of thousands.
    ASSERT_EQ(u.Year, static_cast<int>(ymd.year()));
    // The library's month and day convert to unsigned only, hence the two casts.
    ASSERT_EQ(u.Month, static_cast<int>(static_cast<unsigned>(ymd.month())));
    ASSERT_EQ(u.Day, static_cast<int>(static_cast<unsigned>(ymd.day())));
    ASSERT_EQ(u.Hour * 3600 + u.Minute * 60 + u.Second, 3723);
    // The way back: the date's parts must give the same seconds, so UtcTimeOf and UtcSeconds are
    // checked as inverses of each other, before 1970 as well.
    ASSERT_EQ(UtcSeconds(u.Year, u.Month, u.Day, 1, 2, 3), seconds);
  }
}

// Fills one list entry and leaves the message's long Name at its default. Callers pass 0 as the
// index, since File numbers the entries afterwards. Grid and points matter only where two
// components are meant to differ in them.
tForecastMessage Message(std::size_t index, const char* shortName, const char* level, std::int64_t time,
                         const char* grid = "regular_ll", std::size_t points = 65160) {
  tForecastMessage m;
  m.Index = index;
  m.ShortName = shortName;
  m.Level = level;
  m.ValidTime = time;
  m.Grid = grid;
  m.Points = points;
  return m;
}

// The messages in the order given, numbered from 0.
std::vector<tForecastMessage> File(std::vector<tForecastMessage> messages) {
  // The place in the list replaces whatever index a message came with. The vector is a copy, so
  // the caller's own list keeps its numbers.
  for (std::size_t i = 0; i < messages.size(); ++i) messages[i].Index = i;
  return messages;
}

// Puts the pairs into one string in the order given, so a single comparison checks names, indices,
// level, time and order: "10u@2/10v@3 10m 20261216-0600". No pairs give an empty string.
std::string Chosen(const std::vector<tFieldPair>& pairs) {
  std::string text;
  for (const tFieldPair& p : pairs) {
    text += (text.empty() ? "" : " ") + p.UName + "@" + std::to_string(p.UIndex) + "/" + p.VName + "@" +
            std::to_string(p.VIndex) + " " + p.Level + " " + FileTimeText(p.ValidTime);
  }
  return text;
}

// A file with 10 m wind at two times (the later one first, as files may
// have them), 100 m wind, wind on two pressure levels, and a temperature.
const std::vector<tForecastMessage>& Gfs() {
  // Built on the first call and kept for the rest of the run, so a table may hold its address. The
  // numbers by place are 0 to 3 for the 10 m wind, 4 and 5 for the 100 m wind, 6 to 11 for u and
  // v, and 12 for t. A message added anywhere but at the end shifts the indices in the expected
  // texts.
  static const std::vector<tForecastMessage> file =
      File({Message(0, "10u", "10m", k16th1200), Message(0, "10v", "10m", k16th1200),
            Message(0, "10u", "10m", k16th0600), Message(0, "10v", "10m", k16th0600),
            Message(0, "100u", "100m", k16th0600), Message(0, "100v", "100m", k16th0600),
            Message(0, "u", "500hPa", k16th0600), Message(0, "v", "500hPa", k16th0600),
            Message(0, "u", "1000hPa", k16th0600), Message(0, "v", "1000hPa", k16th0600),
            Message(0, "u", "500hPa", k16th1200), Message(0, "v", "500hPa", k16th1200),
            Message(0, "t", "500hPa", k16th0600)});
  return file;
}

// A request gives field, level and time range in that order, and an empty part leaves the choice
// to ChooseFields: the 10 m wind if the file has it, else the only pair there is. Pairs come back
// by time and not by place, so messages 2 and 3 (06:00) precede 0 and 1 (12:00). U and V are told
// apart by name: ucurr@2/vcurr@1 is right although vcurr is listed first.
TEST(ChooseFields, PicksThePairLevelAndTimes) {
  struct Case {
    const char* name;
    std::vector<tForecastMessage> file;
    tFieldRequest request;
    const char* chosen;
  } cases[] = {
      {"10 m wind by default, in time order",
       Gfs(),
       {},
       "10u@2/10v@3 10m 20261216-0600 10u@0/10v@1 10m 20261216-1200"},
      {"a pair by its names", Gfs(), {"100u/100v", "", {}}, "100u@4/100v@5 100m 20261216-0600"},
      {"a pair by one of its components", Gfs(), {"100v", "", {}}, "100u@4/100v@5 100m 20261216-0600"},
      {"a level, case and blanks ignored",
       Gfs(),
       {"u/v", "500 HPA", {}},
       "u@6/v@7 500hPa 20261216-0600 u@10/v@11 500hPa 20261216-1200"},
      {"one time", Gfs(), {"", "", {k16th1200, k16th1200}}, "10u@0/10v@1 10m 20261216-1200"},
      {"a range", Gfs(), {"u/v", "500hPa", {k16th0000, k16th0600}}, "u@6/v@7 500hPa 20261216-0600"},
      {"the only pair, a current",
       File({Message(0, "t", "surface", k16th0600), Message(0, "vcurr", "surface", k16th0600),
             Message(0, "ucurr", "surface", k16th0600)}),
       {},
       "ucurr@2/vcurr@1 surface 20261216-0600"},
      {"a pair the user names",
       File({Message(0, "uo", "0m", k16th0600), Message(0, "vo", "0m", k16th0600),
             Message(0, "uoe", "0m", k16th0600), Message(0, "von", "0m", k16th0600)}),
       {"uo/vo", "", {}},
       "uo@0/vo@1 0m 20261216-0600"},
      {"a lone component elsewhere does not matter",
       File({Message(0, "10u", "10m", k16th0600), Message(0, "10v", "10m", k16th0600),
             Message(0, "u", "500hPa", k16th0600)}),
       {},
       "10u@0/10v@1 10m 20261216-0600"},
      {"a pair whose other level lacks a partner",
       File({Message(0, "u", "500hPa", k16th0600), Message(0, "v", "500hPa", k16th0600),
             Message(0, "u", "850hPa", k16th0600)}),
       {"", "500hPa", {}},
       "u@0/v@1 500hPa 20261216-0600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An exception is not caught here: it ends the whole test, and the cases after it do not run.
    EXPECT_EQ(Chosen(ChooseFields(c.file, c.request, "gfs.grib2")), c.chosen);
  }
}

// The texts are compared whole, so a change of wording in ChooseFields needs the same change in
// this table.
TEST(ChooseFields, ErrorsSayWhatTheFileHolds) {
  // A wind speed has no direction, so it cannot serve as a component and the list holds no pair.
  const std::vector<tForecastMessage> cmc = File({Message(0, "ws", "300hPa", k16th0600)});
  const std::vector<tForecastMessage> lone =
      File({Message(0, "10u", "10m", k16th0600), Message(0, "t", "500hPa", k16th0600)});
  const std::vector<tForecastMessage> two =
      File({Message(0, "100u", "100m", k16th0600), Message(0, "100v", "100m", k16th0600),
            Message(0, "u", "500hPa", k16th0600), Message(0, "v", "500hPa", k16th0600)});
  // At 00:00 on the 17th there is a 10u but no 10v. Without a time range that is an error; with a
  // range that ends at 12:00 on the 16th the odd message lies outside, and the same list passes.
  const std::vector<tForecastMessage> gap =
      File({Message(0, "10u", "10m", k16th0600), Message(0, "10v", "10m", k16th0600),
            Message(0, "10u", "10m", k17th0000)});
  // The third message repeats the first in name, level and time. Messages are counted from 1 for
  // the user, so indices 0 and 2 are reported as 1 and 3.
  const std::vector<tForecastMessage> twice =
      File({Message(0, "10u", "10m", k16th0600), Message(0, "10v", "10m", k16th0600),
            Message(0, "10u", "10m", k16th0600)});
  // Level and time agree but the grids do not, so the two components belong to different points
  // and cannot form one vector.
  const std::vector<tForecastMessage> grids =
      File({Message(0, "10u", "10m", k16th0600), Message(0, "10v", "10m", k16th0600, "lambert", 2000)});
  std::vector<tForecastMessage> many;
  // Five times six hours apart, the last 4 * 21600 = 86400 seconds after the first, at 00:00 on
  // the 17th. For these the message gives the count with the first and last time, whereas the two
  // times of Gfs() are listed one by one.
  for (int i = 0; i < 5; ++i) {
    many.push_back(Message(0, "u", "500hPa", k16th0000 + i * 21600));
    many.push_back(Message(0, "v", "500hPa", k16th0000 + i * 21600));
  }
  // Every entry was made with index 0; this numbers them 0 to 9.
  many = File(many);

  // The list is held by pointer, so it must outlive the loop below; nullptr stands for a file
  // without messages.
  struct Case {
    const char* name;
    const std::vector<tForecastMessage>* file;
    tFieldRequest request;
    const char* message;
  } cases[] = {
      {"no vector field",
       &cmc,
       {},
       "EForecastError: cmc.grib holds no vector field. It holds ws (300hPa). Name two components with "
       "--field U/V, e.g. --field 10u/10v"},
      {"an empty file",
       nullptr,
       {},
       "EForecastError: cmc.grib holds no vector field. It holds nothing. Name two components with "
       "--field U/V, e.g. --field 10u/10v"},
      {"a component without its partner",
       &lone,
       {},
       "EForecastError: cmc.grib: 10u has no partner 10v. It holds 10u (10m), t (500hPa)."},
      {"several fields and no 10 m wind",
       &two,
       {},
       "EForecastError: cmc.grib holds several vector fields: 100u/100v, u/v. Choose one with --field"},
      {"a named pair that is not there",
       &two,
       {"uo/vo", "", {}},
       "EForecastError: cmc.grib holds no uo or vo. It holds 100u (100m), 100v (100m), u (500hPa), v "
       "(500hPa)."},
      {"a named pair half there",
       &lone,
       {"10u/10v", "", {}},
       "EForecastError: cmc.grib has 10u but no 10v to pair with it. It holds 10u (10m), t (500hPa)."},
      {"a name that is no known component",
       &cmc,
       {"ws", "", {}},
       "EFieldInput: --field ws: that is not a component of a known pair; name both components as U/V, e.g. "
       "ws/..."},
      {"a pair without its second name",
       &cmc,
       {"u/", "", {}},
       "EFieldInput: --field u/: name two components as U/V, e.g. 10u/10v"},
      {"several levels",
       &Gfs(),
       {"u/v", "", {}},
       "EForecastError: cmc.grib has u/v on 2 levels: 500hPa, 1000hPa. Choose one with --level"},
      {"a level that is not there",
       &Gfs(),
       {"u/v", "850hPa", {}},
       "EForecastError: cmc.grib has no u/v at 850hPa: it has them at 500hPa, 1000hPa"},
      {"a level of a field on one",
       &Gfs(),
       {"", "2m", {}},
       "EForecastError: cmc.grib has no 10u/10v at 2m: it has it at 10m"},
      {"no time in the range, few times",
       &Gfs(),
       {"", "", {k17th0000, k17th2359}},
       "EForecastError: cmc.grib has no 10u/10v at 10m within 2026-12-17 00:00 UTC to 2026-12-17 23:59:59 "
       "UTC: "
       "its times are 2026-12-16 06:00 UTC, 2026-12-16 12:00 UTC"},
      {"no time, many times",
       &many,
       {"", "", {k17th0600, INT64_MAX}},
       "EForecastError: cmc.grib has no u/v at 500hPa from 2026-12-17 06:00 UTC: its 5 times run from "
       "2026-12-16 00:00 UTC to 2026-12-17 00:00 UTC"},
      {"a time without a partner",
       &gap,
       {},
       "EForecastError: cmc.grib: 10u at 10m, 2026-12-17 00:00 UTC has no partner 10v"},
      {"the time without a partner left out", &gap, {"", "", {INT64_MIN, k16th1200}}, "no error"},
      {"a message twice",
       &twice,
       {},
       "EForecastError: cmc.grib holds 10u at 10m, 2026-12-16 06:00 UTC twice: messages 1 and 3"},
      {"components on different grids",
       &grids,
       {},
       "EForecastError: cmc.grib: 10u and 10v at 10m, 2026-12-16 06:00 UTC lie on different grids "
       "(regular_ll "
       "of 65160 points, lambert of 2000 points)"},
  };
  // A const vector like *c.file, so the conditional below gives a reference to either one and
  // copies nothing.
  const std::vector<tForecastMessage> none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MessageOf([&] { ChooseFields(c.file ? *c.file : none, c.request, "cmc.grib"); }), c.message);
  }
}

// A current is named by the direction it flows to, a wind by the one it comes from, so the
// component names have to tell the two apart.
TEST(ChooseFields, CurrentsAreNamedByWhereTheyGo) {
  EXPECT_TRUE(IsCurrent("ucurr", "vcurr"));
  EXPECT_TRUE(IsCurrent("uoe", "von"));
  EXPECT_TRUE(IsCurrent("uo", "vo"));
  EXPECT_FALSE(IsCurrent("10u", "10v"));
  EXPECT_FALSE(IsCurrent("u", "v"));
  // Each short name has one entry, in the order of first appearance, and each level shows once: u
  // at 500hPa is in the list for two times but gives a single 500hPa.
  EXPECT_EQ(HoldingsText(Gfs()),
            "10u (10m), 10v (10m), 100u (100m), 100v (100m), u (500hPa, 1000hPa), "
            "v (500hPa, 1000hPa), t (500hPa)");
}

}  // namespace
}  // namespace vanemark
