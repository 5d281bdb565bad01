/*
 * Makes one sample text per text form by overwriting the free positions of its blank mask, so the
 * first form's latitude gives "88.88888\xB0 W". An axis other than kAxisLatitude takes the
 * longitude masks.
 */
#include "forms/position_boxes.h"

#include "geo/coordinate_text.h"
#include "geo/edit_mask.h"

namespace vanemark {

std::vector<std::string> WidestPositionTexts(int32_t axis) {
  std::vector<std::string> texts;
  for (const tTextForm& form : TextForms()) {
    const tEditMask mask(axis == kAxisLatitude ? form.LatitudeMask : form.LongitudeMask);
    std::string text = mask.Blank();
    for (size_t i = 0; i < mask.Size(); ++i) {
      if (mask.SlotAt(i) == tEditMask::tSlot::Digit) text[i] = '8';
      if (mask.SlotAt(i) == tEditMask::tSlot::Letter) text[i] = 'W';
    }
    texts.push_back(text);
  }
  return texts;
}

}  // namespace vanemark
