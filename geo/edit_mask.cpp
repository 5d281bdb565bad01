/*
 * Compiles a mask string into per-position tables once, at construction, then checks and lays out
 * text against them. The slot kinds, fixed characters and letter cases grow together, so one index
 * serves all three. Fit passes text through Accept, and HasEmptyRequired then looks for the blanks
 * left over.
 */
#include "geo/edit_mask.h"

namespace vanemark {

tEditMask::tEditMask(const std::string& mask) : mask_(mask) {
  char letterCase = ' ';
  for (size_t i = 0; i < mask.size(); ++i) {
    const char c = mask[i];
    if (c == ';') break;
    if (c == '>' || c == '<') {
      letterCase = c;
      continue;
    }
    if (c == '0' || c == 'L') {
      slots_.push_back(c == '0' ? tSlot::Digit : tSlot::Letter);
      fixed_ += ' ';
    } else {
      slots_.push_back(tSlot::Fixed);
      // Stepping over the escaped character keeps it from acting as a mask code: \0>L gives two
      // positions, a fixed 0 and a capital letter. A backslash that ends the mask stands for
      // itself.
      fixed_ += (c == '\\' && i + 1 < mask.size()) ? mask[++i] : c;
    }
    case_ += letterCase;
  }
}

tEditMask::tSlot tEditMask::SlotAt(size_t position) const {
  return position < slots_.size() ? slots_[position] : tSlot::Fixed;
}

char tEditMask::Accept(size_t position, char c) const {
  const unsigned char u = static_cast<unsigned char>(c);
  switch (SlotAt(position)) {
    case tSlot::Digit:
      return std::isdigit(u) ? c : 0;
    case tSlot::Letter:
      if (!std::isalpha(u) || u >= 0x80) return 0;
      if (case_[position] == '>') return static_cast<char>(std::toupper(u));
      if (case_[position] == '<') return static_cast<char>(std::tolower(u));
      return c;
    case tSlot::Fixed:
      break;
  }
  return 0;
}

std::string tEditMask::Blank() const { return fixed_; }

std::string tEditMask::Fit(const std::string& text) const {
  std::string fitted = fixed_;
  for (size_t i = 0; i < slots_.size() && i < text.size(); ++i) {
    if (slots_[i] == tSlot::Fixed) continue;
    const char c = Accept(i, text[i]);
    if (c != 0) fitted[i] = c;
  }
  return fitted;
}

bool tEditMask::HasEmptyRequired(const std::string& text) const {
  for (size_t i = 0; i < slots_.size(); ++i) {
    // Text shorter than the mask counts as blank in the positions it does not reach.
    if (slots_[i] != tSlot::Fixed && (i >= text.size() || text[i] == ' ')) return true;
  }
  return false;
}

}  // namespace vanemark
