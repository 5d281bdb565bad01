#include "winui/controls.h"

#include <commctrl.h>

#include <algorithm>

#include "forms/spin_box.h"
#include "geo/edit_mask.h"
#include "winui/window.h"
#include "winui/wintext.h"

namespace vanemark::winui {

namespace {

constexpr char kShownBlank = '_';

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool ControlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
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
  SetWindowSubclass(hwnd_, Procedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

TEdit::~TEdit() {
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
  shown_ = FromAnsi(bytes);
  SetWindowTextW(hwnd_, shown_.c_str());
}

std::string TEdit::Bytes() const {
  const std::wstring now = Wide();
  return now == shown_ ? bytes_ : ToAnsi(now);
}

std::wstring TEdit::Wide() const { return WindowText(hwnd_); }

void TEdit::SetWide(const std::wstring& text) { SetBytes(ToAnsi(text)); }

// ---------------------------------------------------------------------------

void TMaskEdit::SetEditMask(const std::string& mask) {
  mask_ = tEditMask(mask);
  value_ = mask_.Blank();
  lastSet_ = value_;
  modified_ = false;
  Show(0);
}

void TMaskEdit::SetText(const std::string& text) {
  value_ = mask_.Fit(text);
  lastSet_ = value_;
  modified_ = false;
  Show(0);
}

size_t TMaskEdit::NextFree(size_t from) const {
  while (from < mask_.Size() && mask_.SlotAt(from) == tEditMask::tSlot::Fixed) ++from;
  return from;
}

void TMaskEdit::Show(size_t caret) {
  std::string shown = value_;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (mask_.SlotAt(i) != tEditMask::tSlot::Fixed && shown[i] == ' ') shown[i] = kShownBlank;
  }
  SetWindowTextW(Handle(), FromCoordinateText(shown).c_str());
  SendMessageW(Handle(), EM_SETSEL, caret, caret);
}

void TMaskEdit::Blank(size_t start, size_t end) {
  for (size_t i = start; i < end && i < value_.size(); ++i) {
    if (mask_.SlotAt(i) != tEditMask::tSlot::Fixed) value_[i] = ' ';
  }
}

// One character typed at `caret`: a fixed character typed where it stands
// is stepped over; a digit or letter goes into the next free position.
// False when the mask takes no such character there.
bool TMaskEdit::Type(wchar_t c, size_t& caret) {
  if (caret < value_.size() && mask_.SlotAt(caret) == tEditMask::tSlot::Fixed) {
    const std::wstring fixed = FromCoordinateText(std::string(1, value_[caret]));
    if (!fixed.empty() && fixed[0] == c) {
      ++caret;
      return true;
    }
  }
  if (c < 0x20 || c >= 0x80) return false;
  const size_t at = NextFree(caret);
  if (at >= value_.size()) return false;
  const char accepted = mask_.Accept(at, static_cast<char>(c));
  if (accepted == 0) return false;
  value_[at] = accepted;
  caret = NextFree(at + 1);
  return true;
}

void TMaskEdit::Paste() {
  size_t start = 0;
  size_t end = 0;
  Selection(start, end);
  const std::string before = value_;
  Blank(start, end);
  size_t caret = start;
  for (const wchar_t c : ClipboardText(Handle())) {
    if (caret >= value_.size()) break;
    Type(c, caret);  // what the mask does not take is left out
  }
  modified_ = modified_ || value_ != before;
  Show(caret);
}

LRESULT TMaskEdit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  size_t start = 0;
  size_t end = 0;
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = Default(message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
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
      if (c == 0x16) return HandleMessage(WM_PASTE, 0, 0);
      if (c == 0x18) return HandleMessage(WM_CUT, 0, 0);
      if (c == 0x01) {
        SendMessageW(Handle(), EM_SETSEL, 0, -1);
        return 0;
      }
      Selection(start, end);
      const std::string before = value_;
      size_t caret = start;
      if (c == VK_BACK) {
        if (start != end) {
          Blank(start, end);
        } else {
          // The free position before the caret, over fixed ones.
          size_t at = start;
          while (at > 0 && mask_.SlotAt(at - 1) == tEditMask::tSlot::Fixed) --at;
          if (at > 0) {
            caret = at - 1;
            Blank(caret, caret + 1);
          }
        }
      } else if (c < 0x20 || c == 0x7F) {
        return 0;
      } else {
        Blank(start, end);
        if (!Type(c, caret)) {
          value_ = before;
          MessageBeep(MB_OK);
          return 0;
        }
      }
      modified_ = modified_ || value_ != before;
      Show(caret);
      return 0;
    }
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DELETE: {
          if (ShiftDown()) return HandleMessage(WM_CUT, 0, 0);
          Selection(start, end);
          const std::string before = value_;
          if (start == end) end = NextFree(start) + 1;
          Blank(start, end);
          modified_ = modified_ || value_ != before;
          Show(start);
          return 0;
        }
        case VK_INSERT:
          if (ShiftDown()) return HandleMessage(WM_PASTE, 0, 0);
          if (ControlDown()) return Default(message, wParam, lParam);
          return 0;
        case VK_ESCAPE:
          if (modified_) {
            value_ = lastSet_;
            modified_ = false;
            Show(0);
          }
          return 0;
        default:
          return Default(message, wParam, lParam);
      }
    case WM_PASTE:
      Paste();
      return 0;
    case WM_CUT:
      Default(WM_COPY, 0, 0);
      [[fallthrough]];
    case WM_CLEAR: {
      Selection(start, end);
      const std::string before = value_;
      Blank(start, end);
      modified_ = modified_ || value_ != before;
      Show(start);
      return 0;
    }
    case WM_UNDO:
    case EM_UNDO:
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
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

bool TSpinEdit::Takes(const std::wstring& text) const { return CanBecomeWholeNumber(ToAnsi(text)); }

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
      if (!Takes(WithSelectionReplaced(std::wstring(1, c)))) {
        MessageBeep(MB_OK);
        return 0;
      }
      return Default(WM_CHAR, wParam, lParam);
    }
    case WM_KEYDOWN:
      if (wParam == VK_INSERT && ShiftDown()) return SendMessageW(Handle(), WM_PASTE, 0, 0);
      return Default(message, wParam, lParam);
    case WM_PASTE:
      if (!Takes(WithSelectionReplaced(ClipboardText(Handle())))) {
        MessageBeep(MB_OK);
        return 0;
      }
      return Default(message, wParam, lParam);
    case WM_KILLFOCUS: {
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
