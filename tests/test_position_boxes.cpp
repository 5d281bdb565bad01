// The position boxes' masks: edit masks fitting texts, and each text form's
// masks against its writers.
#include <gtest/gtest.h>

#include "forms/position_boxes.h"
#include "geo/coordinate_text.h"
#include "geo/edit_mask.h"

namespace vanemark {
namespace {

// In this mask "0" takes a digit, "L" a letter, and ">" has no position of its own but makes the
// letters after it capitals. That gives eleven positions: the point sits at 2, the degree sign at
// 8 and the letter at 10.
TEST(EditMask, FitsTextsAndFindsBlanks) {
  const tEditMask dd("00.00000\xB0 >L");
  EXPECT_EQ(dd.Blank(), "  .     \xB0  ");
  EXPECT_EQ(dd.Fit("33.90000\xB0 s"), "33.90000\xB0 S") << "letters become capitals";
  // The "x" falls on the second digit, so only that position stays blank; the point and the "9"
  // keep their places, and the fixed characters beyond the text are filled in.
  EXPECT_EQ(dd.Fit("3x.9"), "3 .9    \xB0  ") << "what a position does not take leaves it blank";
  EXPECT_FALSE(dd.HasEmptyRequired("33.90000\xB0 S"));
  EXPECT_TRUE(dd.HasEmptyRequired("33.9000 \xB0 S"));
  EXPECT_TRUE(dd.HasEmptyRequired("33.90000\xB0  "));
  EXPECT_EQ(dd.Accept(0, '7'), '7');
  EXPECT_EQ(dd.Accept(0, 'N'), 0);
  EXPECT_EQ(dd.Accept(2, '5'), 0) << "a fixed position takes nothing";
  EXPECT_EQ(dd.Accept(10, 'w'), 'W');

  // The designed latitude mask: what follows ";" is not part of it.
  EXPECT_EQ(tEditMask(kDesignedLatitudeMask).Blank(), kDesignedLatitudeText);
  EXPECT_EQ(tEditMask(kDesignedLongitudeMask).Blank(), kDesignedLongitudeText);
  EXPECT_EQ(tEditMask("\\0 0").Blank(), "0  ") << "a backslash makes the next character fixed";
}

TEST(EditMask, TheFormsMasksHoldExactlyTheWrittenTexts) {
  for (const tTextForm& form : TextForms()) {
    for (double lat : {-89.999999, 5.5, 0.0}) {
      const std::string text = form.Format(kAxisLatitude, lat);
      // Fit blanks what a position refuses, so getting the same text back shows that mask and
      // writer agree character by character.
      EXPECT_EQ(tEditMask(form.LatitudeMask).Fit(text), text) << form.Caption;
    }
    for (double lon : {-179.99999, 18.4, 0.0}) {
      const std::string text = form.Format(kAxisLongitude, lon);
      EXPECT_EQ(tEditMask(form.LongitudeMask).Fit(text), text) << form.Caption;
    }
  }
  EXPECT_EQ(WidestPositionTexts(kAxisLongitude)[2], "888\xB0 88' 88.888\" W");
}

}  // namespace
}  // namespace vanemark
