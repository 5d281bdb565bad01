// Typing into a position box of the Windows program: what each key does to
// a text laid out by an edit mask (see tEditMask). The box always holds one
// character per position. Fixed characters stay; a typed digit or letter
// goes into the next free position and the caret moves past it; letters
// take the mask's case; Backspace and Delete blank a position; Escape puts
// back the text last set. The front end turns keys and the clipboard into
// these calls and shows the text; moving the caret and the selection (Home,
// End, the arrows, the mouse) is the edit control's own.
//
// Texts are Windows-1252 bytes, one a position. A character that
// Windows-1252 cannot hold matches no fixed character and goes into no
// position: the front end refuses it before it reaches these calls.
#pragma once

#include <cstddef>
#include <string>

#include "geo/edit_mask.h"

namespace vanemark {

class tMaskTyping {
 public:
  // What the box does after a key.
  enum class tOutcome {
    Show,     // shows Shown() with the caret at Caret and nothing selected
    Refuse,   // the mask takes no such character there: nothing changes, the box beeps
    Nothing,  // the key does nothing
  };
  struct tStep {
    tOutcome Outcome;
    size_t Caret;  // with Show: where the caret goes
  };

  // A new mask; the box is blank, and Escape brings back the blank box.
  // Clears the modified flag.
  void SetEditMask(const std::string& mask);
  // Puts `text` in position by position, as tEditMask::Fit does; this is
  // the text Escape brings back. Clears the modified flag.
  void SetText(const std::string& text);

  const tEditMask& EditMask() const { return mask_; }
  // The text, a blank in every empty position.
  const std::string& Text() const { return text_; }
  // The text as the box shows it: "_" in every empty position.
  //   "33\xB0 5 .     ' S" shows as "33\xB0 5_._____' S"
  std::string Shown() const;
  // True once a key has changed the text since it was last set.
  bool Modified() const { return modified_; }

  // The keys. Each works on the selection [start, end), which is the caret
  // alone when start == end; positions count from 0 at the left.

  // A typed character: the selection is blanked and `c` goes in at its
  // start. Typed where a fixed character stands, that character steps the
  // caret over it; a digit or letter goes into the next free position at
  // or after the caret, in the mask's case, and the caret moves to the free
  // position after it. Refused, and the selection's text kept, when the
  // mask takes no such character there or no free position is left. A
  // control character (below 0x20, and 0x7F) does nothing.
  tStep Type(char c, size_t start, size_t end);
  // Backspace: blanks the selection, caret at its start; with none, blanks
  // the free position before the caret, stepping back over fixed ones, and
  // the caret moves there.
  tStep Backspace(size_t start, size_t end);
  // Delete: blanks the selection; with none, the next free position at or
  // after the caret. The caret stays at the start.
  tStep Delete(size_t start, size_t end);
  // Cut and Clear: blank the selection; the caret goes to its start.
  tStep Clear(size_t start, size_t end);
  // Paste: blanks the selection and types `text` from its start, character
  // by character as Type does, leaving out what the mask does not take,
  // until the end of the box.
  tStep Paste(const std::string& text, size_t start, size_t end);
  // The focus came into the box: from now on Escape brings back the text
  // as it is now, so that it abandons only what is typed from here on. The
  // modified flag stays as it is. Not called when a refused box takes the
  // focus back: Escape there still gives back the text from before the
  // refused typing.
  void Entered();
  // Escape: puts back the text last set or shown on entering, caret at the
  // start, when the text was changed since it was set; otherwise does
  // nothing. Clears the modified flag: the box counts as unchanged.
  tStep Escape();

 private:
  bool TypeAt(char c, size_t& caret);
  void Blank(size_t start, size_t end);
  size_t NextFree(size_t from) const;
  tStep ShowAfter(const std::string& before, size_t caret);

  tEditMask mask_;
  std::string text_;
  std::string lastSet_;
  bool modified_ = false;
};

}  // namespace vanemark
