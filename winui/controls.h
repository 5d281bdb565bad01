// Edit boxes that behave as the main window needs: enter and exit calls
// that ignore the focus moving to and from other windows (our own message
// boxes included), a masked box, and a spin box that lets an out-of-range
// number be typed and stored before it is corrected. What a box's text
// means is the library's business (forms/forms.h); these only hold it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "forms/mask_typing.h"
#include "geo/edit_mask.h"

namespace vanemark::winui {

// An EDIT control, subclassed. OnEnter and OnExit run when the focus comes
// from, or goes to, another control of the same window. Bytes() gives back
// the very bytes the box was set with as long as its text was not edited
// (a folder name need not be valid in any code page).
class TEdit {
 public:
  explicit TEdit(HWND edit);
  TEdit(const TEdit&) = delete;
  TEdit& operator=(const TEdit&) = delete;
  virtual ~TEdit();

  HWND Handle() const { return hwnd_; }

  std::function<void()> OnEnter;
  std::function<void()> OnExit;

  // The text as ANSI code page bytes (see wintext.h).
  void SetBytes(const std::string& bytes);
  std::string Bytes() const;
  std::wstring Wide() const;
  void SetWide(const std::wstring& text);

 protected:
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
  // The selection as [start, end).
  void Selection(size_t& start, size_t& end) const;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                    DWORD_PTR self);
  HWND hwnd_;
  std::string bytes_;
  std::wstring shown_;
};

// An edit box with a fixed-position mask (tEditMask), typed into as
// tMaskTyping says: one character per position, fixed ones stay, a typed
// digit or letter goes into the next free position. An empty position
// shows as "_"; Text() holds a blank there. Escape puts back the text last
// set. Modified() says whether the text was edited since it was last set.
class TMaskEdit : public TEdit {
 public:
  explicit TMaskEdit(HWND edit) : TEdit(edit) {}

  void SetEditMask(const std::string& mask);
  const tEditMask& EditMask() const { return typing_.EditMask(); }
  // Puts `text` in position by position, as tEditMask::Fit does; clears
  // the modified flag.
  void SetText(const std::string& text);
  const std::string& Text() const { return typing_.Text(); }
  bool Modified() const { return typing_.Modified(); }
  // The focus came into the box (see tMaskTyping::Entered).
  void MarkEntered() { typing_.Entered(); }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Shows the text with the caret at `caret`.
  void Show(size_t caret);
  // Does what a key's step says: shows the text, or beeps.
  void Apply(const tMaskTyping::tStep& step);

  tMaskTyping typing_;
};

// A whole-number spin box: an edit box with an up-down control beside it.
// Limits with minimum == maximum mean none. Any whole number can be typed,
// beyond the limits too; OnExit sees the text as typed, and only after it
// has run is a number outside the limits brought back to them. Text that
// could not begin a whole number is refused as it is typed.
class TSpinEdit : public TEdit {
 public:
  TSpinEdit(HWND edit, HWND upDown, int32_t minimum, int32_t maximum);

  HWND UpDown() const { return upDown_; }
  std::string Text() const;
  int32_t Value() const;
  // Sets the value, kept within the limits when they differ.
  void SetValue(int32_t value);
  // The up-down control was pressed: one step of `delta` from the value.
  void Step(int delta);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool Takes(const std::wstring& text) const;
  std::wstring WithSelectionReplaced(const std::wstring& insert) const;

  HWND upDown_;
  int32_t minimum_;
  int32_t maximum_;
};

// The text on the clipboard, empty when it holds none.
std::wstring ClipboardText(HWND owner);

}  // namespace vanemark::winui
