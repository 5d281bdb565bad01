// Edit masks: the fixed layout of a position text, one character per
// position, as the position boxes show it and the readers recognise it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vanemark {

// An edit mask with one character per position:
//   "0" a required digit, "L" a required letter, ">" capitals from here
//   on, "<" small letters from here on, "\" takes the next character as a
//   fixed one; any other character is fixed and part of the text. A ";"
//   ends the mask (what follows it is ignored).
//   tEditMask("00.00000\xB0 >L").Blank()  "  .     \xB0  "
class tEditMask {
 public:
  enum class tSlot { Fixed, Digit, Letter };

  tEditMask() = default;
  explicit tEditMask(const std::string& mask);

  const std::string& Mask() const { return mask_; }
  size_t Size() const { return slots_.size(); }
  tSlot SlotAt(size_t position) const;

  // What the box holds at `position` when `c` is typed there: the digit, or
  // the letter in the case the mask asks for; 0 when the position takes no
  // such character (a fixed position takes none).
  char Accept(size_t position, char c) const;

  // The fixed characters, with a blank in every other position.
  std::string Blank() const;

  // `text` put in position by position, as a box shows it: a character
  // that the position does not take leaves it blank, fixed positions show
  // the mask's character whatever `text` holds there.
  std::string Fit(const std::string& text) const;

  // A digit or letter position of `text` (as Fit gives it) is blank.
  bool HasEmptyRequired(const std::string& text) const;

 private:
  std::string mask_;
  std::vector<tSlot> slots_;
  std::string fixed_;  // the fixed character, or a blank, by position
  std::string case_;   // '>' capitals, '<' small letters, ' ' as typed
};

}  // namespace vanemark
