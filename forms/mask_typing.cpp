/*
 * Applies keys and pastes to a text that keeps one byte per mask position, so an edit overwrites
 * positions and does not shift the rest. The editing calls copy the text, blank the selection,
 * change positions and, unless a character is refused, end in ShowAfter, which compares with the
 * copy to set the modified flag. Escape goes back to lastSet_, which SetEditMask, SetText and
 * Entered refresh. SetEditMask has to come before SetText, which fits its text to the current
 * mask.
 */
#include "forms/mask_typing.h"

namespace vanemark {

namespace {

constexpr char kShownBlank = '_';

}  // namespace

void tMaskTyping::SetEditMask(const std::string& mask) {
  mask_ = tEditMask(mask);
  text_ = mask_.Blank();
  lastSet_ = text_;
  modified_ = false;
}

void tMaskTyping::SetText(const std::string& text) {
  text_ = mask_.Fit(text);
  lastSet_ = text_;
  modified_ = false;
}

std::string tMaskTyping::Shown() const {
  std::string shown = text_;
  for (size_t i = 0; i < shown.size(); ++i) {
    // A space that belongs to the mask stays a space; text_ itself keeps blanks, because
    // HasEmptyRequired looks for ' ' and not '_'.
    if (mask_.SlotAt(i) != tEditMask::tSlot::Fixed && shown[i] == ' ') shown[i] = kShownBlank;
  }
  return shown;
}

size_t tMaskTyping::NextFree(size_t from) const {
  while (from < mask_.Size() && mask_.SlotAt(from) == tEditMask::tSlot::Fixed) ++from;
  return from;
}

void tMaskTyping::Blank(size_t start, size_t end) {
  for (size_t i = start; i < end && i < text_.size(); ++i) {
    if (mask_.SlotAt(i) != tEditMask::tSlot::Fixed) text_[i] = ' ';
  }
}

// One character typed at `caret`: a fixed character typed where it stands
// is stepped over; a digit or letter goes into the next free position.
// False, and nothing changed, when the mask takes no such character there.
bool tMaskTyping::TypeAt(char c, size_t& caret) {
  // Comes before the ASCII test below, which would turn away a typed degree sign (0xB0).
  if (caret < text_.size() && mask_.SlotAt(caret) == tEditMask::tSlot::Fixed && text_[caret] == c) {
    ++caret;
    return true;
  }
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u >= 0x80) return false;
  const size_t at = NextFree(caret);
  if (at >= text_.size()) return false;
  const char accepted = mask_.Accept(at, c);
  if (accepted == 0) return false;
  text_[at] = accepted;
  caret = NextFree(at + 1);
  return true;
}

tMaskTyping::tStep tMaskTyping::ShowAfter(const std::string& before, size_t caret) {
  // Once set, the flag stays set even if a later key restores the old text; typing a digit over
  // the same digit does not set it.
  modified_ = modified_ || text_ != before;
  return {tOutcome::Show, caret};
}

tMaskTyping::tStep tMaskTyping::Type(char c, size_t start, size_t end) {
  const auto u = static_cast<unsigned char>(c);
  if (u < 0x20 || u == 0x7F) return {tOutcome::Nothing, start};
  const std::string before = text_;
  Blank(start, end);
  size_t caret = start;
  if (!TypeAt(c, caret)) {
    // TypeAt changes nothing when it fails, but the selection has already been blanked.
    text_ = before;
    return {tOutcome::Refuse, start};
  }
  return ShowAfter(before, caret);
}

tMaskTyping::tStep tMaskTyping::Backspace(size_t start, size_t end) {
  const std::string before = text_;
  size_t caret = start;
  if (start != end) {
    Blank(start, end);
  } else {
    // The free position before the caret, over fixed ones.
    size_t at = start;
    while (at > 0 && mask_.SlotAt(at - 1) == tEditMask::tSlot::Fixed) --at;
    // With only fixed characters before the caret there is nothing to blank, and the caret stays.
    if (at > 0) {
      caret = at - 1;
      Blank(caret, caret + 1);
    }
  }
  return ShowAfter(before, caret);
}

tMaskTyping::tStep tMaskTyping::Delete(size_t start, size_t end) {
  const std::string before = text_;
  // In "33\xB0 45" with the caret at 2, NextFree gives 4 and the "4" is blanked. Past the last
  // free position the end exceeds the text, which Blank's bound absorbs.
  if (start == end) end = NextFree(start) + 1;
  Blank(start, end);
  return ShowAfter(before, start);
}

tMaskTyping::tStep tMaskTyping::Clear(size_t start, size_t end) {
  const std::string before = text_;
  Blank(start, end);
  return ShowAfter(before, start);
}

tMaskTyping::tStep tMaskTyping::Paste(const std::string& text, size_t start, size_t end) {
  const std::string before = text_;
  Blank(start, end);
  size_t caret = start;
  for (const char c : text) {
    if (caret >= text_.size()) break;
    TypeAt(c, caret);  // what the mask does not take is left out
  }
  return ShowAfter(before, caret);
}

void tMaskTyping::Entered() { lastSet_ = text_; }

tMaskTyping::tStep tMaskTyping::Escape() {
  if (!modified_) return {tOutcome::Nothing, 0};
  text_ = lastSet_;
  modified_ = false;
  return {tOutcome::Show, 0};
}

}  // namespace vanemark
