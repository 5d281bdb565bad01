// Typing into a position box of the Windows program, key by key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/mask_typing.h"

namespace vanemark {
namespace {

using tOutcome = tMaskTyping::tOutcome;

// A latitude in degrees and decimal minutes, and a longitude whose
// apostrophe stands behind the letter.
const char* const kLatitude = "00\xB0 00.00000' >L";
const char* const kSouth = "33\xB0 54.00000' S";
const char* const kLongitude = "000\xB0 00.00000 >L'";

TEST(MaskTyping, TheTextHoldsBlanksWhereTheBoxShowsUnderscores) {
  tMaskTyping box;
  box.SetEditMask(kLatitude);
  EXPECT_EQ(box.Text(), "  \xB0   .     '  ");
  EXPECT_EQ(box.Shown(), "__\xB0 __._____' _");
  EXPECT_FALSE(box.Modified());
  box.SetText("33\xB0 5 .     ' s");
  EXPECT_EQ(box.Text(), "33\xB0 5 .     ' S");
  EXPECT_EQ(box.Shown(), "33\xB0 5_._____' S");
  EXPECT_FALSE(box.Modified());
  // Escape brings back the text last set, which may be the blank box.
  box.SetEditMask(kLatitude);
  EXPECT_EQ(box.Type('4', 0, 0).Outcome, tOutcome::Show);
  EXPECT_EQ(box.Escape().Outcome, tOutcome::Show);
  EXPECT_EQ(box.Shown(), "__\xB0 __._____' _");
}

// Runs `keys` on `box` with the selection [start, end) as a box does: a
// shown text leaves the caret where the step says, a refused key or one
// that does nothing leaves the selection as it was. Each character of
// `keys` is typed, but for these: {Backspace} {Delete} {Clear} (Cut's and
// Clear's) {Escape} {Paste:TEXT}. Gives the last key's step.
tMaskTyping::tStep Press(tMaskTyping& box, size_t start, size_t end, const std::string& keys) {
  tMaskTyping::tStep step{tOutcome::Nothing, 0};
  const auto took = [&](tMaskTyping::tStep next) {
    step = next;
    if (step.Outcome == tOutcome::Show) start = end = step.Caret;
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '{') {
      took(box.Type(keys[i], start, end));
      continue;
    }
    const size_t close = keys.find('}', i);
    const std::string key = keys.substr(i + 1, close - i - 1);
    i = close;
    if (key == "Backspace") {
      took(box.Backspace(start, end));
    } else if (key == "Delete") {
      took(box.Delete(start, end));
    } else if (key == "Clear") {
      took(box.Clear(start, end));
    } else if (key == "Escape") {
      took(box.Escape());
    } else if (key.rfind("Paste:", 0) == 0) {
      took(box.Paste(key.substr(6), start, end));
    } else {
      ADD_FAILURE() << "no key {" << key << "}";
    }
  }
  return step;
}

TEST(MaskTyping, KeysAsTheBoxTakesThem) {
  constexpr auto Show = tOutcome::Show;
  constexpr auto Refuse = tOutcome::Refuse;
  constexpr auto Nothing = tOutcome::Nothing;
  struct Case {
    const char* name;
    const char* mask;
    const char* text;   // set before the first key
    size_t start, end;  // the selection at the first key
    const char* keys;
    tOutcome outcome;   // of the last key
    const char* shown;  // afterwards
    size_t caret;       // where a shown text puts the caret
    bool modified;
  } cases[] = {
      // Typing
      {"a digit types over the one at the caret", kLatitude, kSouth, 0, 0, "1", Show, "13\xB0 54.00000' S", 1,
       true},
      {"after a digit the caret steps over the fixed characters", kLatitude, kSouth, 1, 1, "2", Show,
       "32\xB0 54.00000' S", 4, true},
      {"a fixed character typed where it stands steps the caret over it", kLatitude, kSouth, 2, 2, "\xB0 ",
       Show, kSouth, 4, false},
      {"a digit typed at a fixed character goes into the next free position", kLatitude, kSouth, 2, 2, "7",
       Show, "33\xB0 74.00000' S", 5, true},
      {"typing over a selection blanks it first", kLatitude, kSouth, 0, 15, "12", Show, "12\xB0 __._____' _",
       4, true},
      {"a letter where a digit goes is refused", kLatitude, kSouth, 0, 0, "x", Refuse, kSouth, 0, false},
      {"a refused character keeps the selection's text", kLatitude, kSouth, 0, 15, "x", Refuse, kSouth, 0,
       false},
      {"a letter takes the mask's capital", kLatitude, kSouth, 14, 14, "n", Show, "33\xB0 54.00000' N", 15,
       true},
      {"a digit where the letter goes is refused", kLatitude, kSouth, 14, 14, "5", Refuse, kSouth, 0, false},
      {"nothing is typed past the last position", kLatitude, kSouth, 15, 15, "1", Refuse, kSouth, 0, false},
      {"a character beyond ASCII goes into no position", kLatitude, kSouth, 0, 0, "\xE9", Refuse, kSouth, 0,
       false},
      {"control characters do nothing", kLatitude, kSouth, 0, 0, "\t\x1B\x7F", Nothing, kSouth, 0, false},
      {"after the last free position the caret passes the fixed ones behind it", kLongitude,
       "018\xB0 26.00000 W'", 14, 14, "e", Show, "018\xB0 26.00000 E'", 16, true},
      {"letters take the case of their part of the mask", ">L<L", "", 0, 0, "aB", Show, "Ab", 2, true},
      {"an escaped mask character is fixed: typed, it is stepped over", "\\00", "", 0, 0, "05", Show, "05", 2,
       true},
      // Backspace, Delete, Cut and Clear
      {"Backspace blanks the position before the caret", kLatitude, kSouth, 5, 5, "{Backspace}", Show,
       "33\xB0 _4.00000' S", 4, true},
      {"Backspace steps back over fixed characters", kLatitude, kSouth, 4, 4, "{Backspace}", Show,
       "3_\xB0 54.00000' S", 1, true},
      {"Backspace at the start changes nothing", kLatitude, kSouth, 0, 0, "{Backspace}", Show, kSouth, 0,
       false},
      {"Backspace blanks a selection, fixed characters kept", kLatitude, kSouth, 4, 9, "{Backspace}", Show,
       "33\xB0 __.__000' S", 4, true},
      {"Delete blanks the next free position and the caret stays", kLatitude, kSouth, 2, 2, "{Delete}", Show,
       "33\xB0 _4.00000' S", 2, true},
      {"Delete blanks a selection", kLatitude, kSouth, 0, 2, "{Delete}", Show, "__\xB0 54.00000' S", 0, true},
      {"Delete at the end changes nothing", kLatitude, kSouth, 15, 15, "{Delete}", Show, kSouth, 15, false},
      {"Cut and Clear blank the selection", kLatitude, kSouth, 7, 12, "{Clear}", Show, "33\xB0 54._____' S",
       7, true},
      // Paste
      {"a paste is typed from the selection's start, what no position takes left out", kLatitude, kSouth, 0,
       15, "{Paste:12\xB0 34.5}", Show, "12\xB0 34.5____' _", 8, true},
      {"a paste types over the text from the caret", kLatitude, kSouth, 0, 0, "{Paste:1a2}", Show,
       "12\xB0 54.00000' S", 4, true},
      {"a paste ends at the end of the box", kLatitude, kSouth, 14, 14, "{Paste:n5}", Show,
       "33\xB0 54.00000' N", 15, true},
      // Escape
      {"Escape puts back the text last set", kLatitude, kSouth, 0, 15, "9{Escape}", Show, kSouth, 0, false},
      {"Escape without a change does nothing", kLatitude, kSouth, 3, 3, "{Escape}", Nothing, kSouth, 0,
       false},
      {"typing the digit that is there is no change", kLatitude, kSouth, 0, 0, "3{Escape}", Nothing, kSouth,
       0, false},
      {"a change stays a change after a key that changes nothing", kLatitude, kSouth, 0, 0,
       "{Delete}{Backspace}", Show, "_3\xB0 54.00000' S", 0, true},
      {"a change stays a change when the text is typed back", kLatitude, kSouth, 0, 0, "1{Backspace}3", Show,
       kSouth, 1, true},
  };
  for (const Case& c : cases) {
    tMaskTyping box;
    box.SetEditMask(c.mask);
    box.SetText(c.text);
    const tMaskTyping::tStep step = Press(box, c.start, c.end, c.keys);
    EXPECT_EQ(step.Outcome, c.outcome) << c.name;
    EXPECT_EQ(box.Shown(), c.shown) << c.name;
    if (c.outcome == Show) {
      EXPECT_EQ(step.Caret, c.caret) << c.name;
    }
    EXPECT_EQ(box.Modified(), c.modified) << c.name;
  }
}

// Escape abandons only what was typed since the focus came in: a position
// typed and taken before stays, and the box then counts as unchanged.
TEST(MaskTyping, EscapeGivesBackTheTextShownOnEntering) {
  tMaskTyping box;
  box.SetEditMask(kLatitude);
  box.SetText("00\xB0 00.00000' N");
  Press(box, 0, 0, "4500000N");  // typed and taken when the focus left
  ASSERT_EQ(box.Shown(), "45\xB0 00.00000' N");
  box.Entered();
  EXPECT_TRUE(box.Modified()) << "entering changes nothing";
  EXPECT_EQ(Press(box, 0, 0, "1{Escape}").Outcome, tOutcome::Show);
  EXPECT_EQ(box.Shown(), "45\xB0 00.00000' N");
  EXPECT_FALSE(box.Modified());
}

}  // namespace
}  // namespace vanemark
