/*
 * Subclasses Windows edit controls so that their messages pass through a C++ object before the
 * control's own handling. The static Procedure finds the object from the subclass data and calls
 * the virtual HandleMessage, where the derived boxes take the messages they care about and leave
 * the rest to TEdit or the system. The masked box keeps its text in a tMaskTyping and rewrites the
 * window after an accepted edit; the spin box lets the control edit itself but first tests the
 * text that would result. Focus changes reach OnEnter and OnExit after the system's own handling.
 */
#include "winui/controls.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>

#include "forms/spin_box.h"
#include "geo/edit_mask.h"
#include "winui/window.h"
#include "winui/wintext.h"

namespace vanemark::winui {

namespace {

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// A typed character as the position boxes hold it, in Windows-1252; none
// for a character that Windows-1252 cannot hold.
std::optional<char> CoordinateChar(wchar_t c) {
  bool lossy = false;
  const std::string bytes = ToCoordinateText(std::wstring(1, c), &lossy);
  if (lossy || bytes.size() != 1) return std::nullopt;
  return bytes[0];
}

}  // namespace

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  // The handle stays the clipboard's property: it is locked, copied and unlocked, but not freed,
  // and the copy must be finished before CloseClipboard.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// ---------------------------------------------------------------------------

TEdit::TEdit(HWND edit) : hwnd_(edit) {
  // The subclass holds this object's address, so the object must stay where it is for as long as
  // the window is subclassed. Procedure and the number 1 together identify the subclass when it is
  // removed.
  SetWindowSubclass(hwnd_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

TEdit::~TEdit() {
  // Window and object may go in either order. If the window went first, WM_NCDESTROY has already
  // removed the subclass and set hwnd_ to null.
  if (hwnd_ != nullptr) RemoveWindowSubclass(hwnd_, Procedure, 1);
}

LRESULT CALLBACK TEdit::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR self) {
  auto* edit = reinterpret_cast<TEdit*>(self);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, Procedure, 1);
    edit->hwnd_ = nullptr;
    return DefSubclassProc(window, message, wParam, lParam);
  }
  return edit->HandleMessage(message, wParam, lParam);
}

LRESULT TEdit::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

LRESULT TEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS: {
      const LRESULT result = Default(message, wParam, lParam);
      if (OnEnter && IsFocusMoveWithinWindow(hwnd_, reinterpret_cast<HWND>(wParam))) OnEnter();
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = Default(message, wParam, lParam);
      if (OnExit && IsFocusMoveWithinWindow(hwnd_, reinterpret_cast<HWND>(wParam))) OnExit();
      return result;
    }
    default:
      return Default(message, wParam, lParam);
  }
}

void TEdit::Selection(size_t& start, size_t& end) const {
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  start = std::min(from, to);
  end = std::max(from, to);
}

void TEdit::SetBytes(const std::string& bytes) {
  bytes_ = bytes;
  // shown_ keeps the text as it was put in the window, so that Bytes can tell later whether it
  // still reads the same.
  shown_ = FromAnsi(bytes);
  SetWindowTextW(hwnd_, shown_.c_str());
}

std::string TEdit::Bytes() const {
  const std::wstring now = Wide();
  // The comparison is by content: text that was changed and then typed back to what was shown
  // gives the original bytes again, while other text is converted anew.
  return now == shown_ ? bytes_ : ToAnsi(now);
}

std::wstring TEdit::Wide() const { return WindowText(hwnd_); }

void TEdit::SetWide(const std::wstring& text) { SetBytes(ToAnsi(text)); }

// ---------------------------------------------------------------------------

void TMaskEdit::SetEditMask(const std::string& mask) {
  typing_.SetEditMask(mask);
  Show(0);
}

void TMaskEdit::SetText(const std::string& text) {
  typing_.SetText(text);
  Show(0);
}

void TMaskEdit::Show(size_t caret) {
  // The window is only a picture of typing_: its whole text is replaced each time, which also
  // loses the caret, so the caret is set again afterwards.
  SetWindowTextW(Handle(), FromCoordinateText(typing_.Shown()).c_str());
  SendMessageW(Handle(), EM_SETSEL, caret, caret);
}

void TMaskEdit::Apply(const tMaskTyping::tStep& step) {
  switch (step.Outcome) {
    case tMaskTyping::tOutcome::Show:
      Show(step.Caret);
      break;
    case tMaskTyping::tOutcome::Refuse:
      MessageBeep(MB_OK);
      break;
    case tMaskTyping::tOutcome::Nothing:
      break;
  }
}

LRESULT TMaskEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  size_t start = 0;
  size_t end = 0;
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = Default(message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      // The dialog keyboard handling would otherwise turn Escape into a cancel command; claiming
      // the key lets it reach WM_KEYDOWN below, which puts the old text back.
      if (key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
          key->wParam == VK_ESCAPE) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_IME_CHAR:
    case WM_CHAR: {
      const auto c = static_cast<wchar_t>(wParam);
      if (c == 0x03) return Default(WM_CHAR, wParam, lParam);  // Ctrl+C copies
      // Ctrl+V and Ctrl+X arrive here as control characters and are sent to the masked paste and
      // cut, since the edit control's own versions would change the window without changing
      // typing_.
      if (c == 0x16) return HandleMessage(WM_PASTE, 0, 0);
      if (c == 0x18) return HandleMessage(WM_CUT, 0, 0);
      if (c == 0x01) {
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
        return 0;
      }
      Selection(start, end);
      if (c == VK_BACK) {
        Apply(typing_.Backspace(start, end));
      } else if (const std::optional<char> typed = CoordinateChar(c)) {
        Apply(typing_.Type(*typed, start, end));
      } else {
        MessageBeep(MB_OK);  // no position takes it
      }
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DELETE:
          if (ShiftDown()) return HandleMessage(WM_CUT, 0, 0);
          Selection(start, end);
          // The key is not passed on, or the edit control would delete a second time from the text
          // just shown.
          Apply(typing_.Delete(start, end));
          return 0;
        case VK_INSERT:
          if (ShiftDown()) return HandleMessage(WM_PASTE, 0, 0);
          if (ControlDown()) return Default(message, wParam, lParam);
          return 0;
        case VK_ESCAPE:
          Apply(typing_.Escape());
          return 0;
        default:
          return Default(message, wParam, lParam);
      }
    case WM_PASTE: {
      // What Windows-1252 cannot hold no position takes: it is left out.
      std::string text;
      // Line breaks and other characters that convert are passed on as they are; what becomes of
      // them is decided by tMaskTyping::Paste.
      for (const wchar_t c : ClipboardText(Handle())) {
        if (const std::optional<char> typed = CoordinateChar(c)) text += *typed;
      }
      Selection(start, end);
      Apply(typing_.Paste(text, start, end));
      return 0;
    }
    case WM_CUT:
      // The copy comes first, while the selected text is still there; the fall through then blanks
      // it through typing_.
      Default(WM_COPY, 0, 0);
      [[fallthrough]];
    case WM_CLEAR:
      Selection(start, end);
      Apply(typing_.Clear(start, end));
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      // Undo is swallowed because the control would bring back a text that typing_ knows nothing
      // of, and the two would no longer agree.
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      // The system's own handling turns a composed text into WM_IME_CHAR.
      return DefWindowProcW(Handle(), message, wParam, lParam);
    default:
      return TEdit::HandleMessage(message, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------

TSpinEdit::TSpinEdit(HWND edit, HWND upDown, int32_t minimum, int32_t maximum)
    : TEdit(edit), upDown_(upDown), minimum_(minimum), maximum_(maximum) {
  SendMessageW(upDown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // The up-down control only reports presses (Step); its own position
  // never moves, so it never reaches an end of its range.
  SendMessageW(upDown_, UDM_SETRANGE32, static_cast<WPARAM>(-1000), 1000);
  SendMessageW(upDown_, UDM_SETPOS32, 0, 0);
}

std::string TSpinEdit::Text() const { return ToAnsi(Wide()); }

int32_t TSpinEdit::Value() const { return SpinValue(Text(), minimum_); }

void TSpinEdit::SetValue(int32_t value) { SetBytes(std::to_string(SpinLimited(value, minimum_, maximum_))); }

void TSpinEdit::Step(int delta) {
  SetValue(SpinStepped(Value(), delta));
  // The whole number is selected after a step, so that typing next replaces it.
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

bool TSpinEdit::Takes(const std::wstring& text) const { return CanBecomeWholeNumber(ToAnsi(text)); }

// Gives the text as it would read after typing or pasting, without touching the window. With "120"
// and the "2" selected, start is 1 and end is 2, so inserting "5" gives "150".
std::wstring TSpinEdit::WithSelectionReplaced(const std::wstring& insert) const {
  size_t start = 0;
  size_t end = 0;
  Selection(start, end);
  std::wstring text = Wide();
  start = std::min(start, text.size());
  end = std::min(end, text.size());
  return text.substr(0, start) + insert + text.substr(end);
}

LRESULT TSpinEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_IME_CHAR:
    case WM_CHAR: {
      const auto c = static_cast<wchar_t>(wParam);
      if (c < 0x20) return Default(WM_CHAR, wParam, lParam);  // Backspace, Ctrl+C, Ctrl+V, ...
      // The test is made on the whole resulting text, not on the character alone, because the same
      // character can fit in one place and not in another.
      if (!Takes(WithSelectionReplaced(std::wstring(1, c)))) {
        MessageBeep(MB_OK);
        return 0;
      }
      return Default(WM_CHAR, wParam, lParam);
    }
    case WM_KEYDOWN:
      // Shift+Insert is sent as WM_PASTE so that it goes through the same test as any other paste.
      if (wParam == VK_INSERT && ShiftDown()) return SendMessageW(Handle(), WM_PASTE, 0, 0);
      return Default(message, wParam, lParam);
    case WM_PASTE:
      if (!Takes(WithSelectionReplaced(ClipboardText(Handle())))) {
        MessageBeep(MB_OK);
        return 0;
      }
      return Default(message, wParam, lParam);
    case WM_KILLFOCUS: {
      // The answer is taken before OnExit runs, so nothing the handler does can change it. The
      // base class then calls OnExit with the text as typed, and only after that does SetValue
      // write back the limited number. When the focus goes to another window, the text is left as
      // typed.
      const bool ownMove = IsFocusMoveWithinWindow(Handle(), reinterpret_cast<HWND>(wParam));
      const LRESULT result = TEdit::HandleMessage(message, wParam, lParam);
      if (ownMove) SetValue(Value());
      return result;
    }
    default:
      return TEdit::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace vanemark::winui
