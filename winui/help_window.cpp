/*
 * Shows the instructions in a read-only edit box in a window run modally. The constructor creates
 * the box and the button with one shared font; FitText then measures the text against the finished
 * box and gives it a font of its own. Every close goes through FormClose, which destroys the
 * window; Destroyed then deletes the object and the destructor clears frmHelp. An instance must
 * therefore come from new, and a pointer to it is dead once the window has closed.
 */
#include "winui/help_window.h"

#include <commctrl.h>

#include <algorithm>

#include "forms/control_design.h"
#include "forms/dialog_design.h"
#include "forms/font_fit.h"
#include "forms/window_texts.h"
#include "winui/control_ids.h"
#include "winui/wintext.h"

namespace vanemark::winui {

TfrmHelp* frmHelp = nullptr;

namespace {

constexpr DWORD kHelpStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kHelpExStyle = WS_EX_DLGMODALFRAME;

std::wstring HelpText() {
  // An edit box breaks lines at CR LF. The pair goes between lines only: "a" and "b" give
  // "a\r\nb", with no blank line at the end.
  std::wstring text;
  for (const std::string& line : HelpLines()) {
    if (!text.empty()) text += L"\r\n";
    text += FromCoordinateText(line);
  }
  return text;
}

// The help text is read, not edited: Tab and Escape keep their meaning in
// the window, and entering the box selects nothing.
LRESULT CALLBACK MemoProcedure(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    // The other bits the edit control answers with, such as the wish for arrow keys, pass through,
    // so the text can still be moved through by keyboard.
    return DefSubclassProc(memo, message, wParam, lParam) &
           ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_HASSETSEL);
  }
  if (message == WM_NCDESTROY) RemoveWindowSubclass(memo, MemoProcedure, 1);
  return DefSubclassProc(memo, message, wParam, lParam);
}

}  // namespace

TfrmHelp::TfrmHelp(HWND owner) : owner_(owner) {
  // The design's size is the window's outer size, held fixed.
  const tHelpDesign& design = HelpDesign();
  RECT client{0, 0, design.Form.Width, design.Form.Height};
  // An empty rectangle grows to the frame alone: with borders of 3 pixels, left is -3 and right is
  // 3, so a designed width of 400 leaves 394 for the client area.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, kHelpStyle, FALSE, kHelpExStyle);
  client.right -= frame.right - frame.left;
  client.bottom -= frame.bottom - frame.top;
  CreateForm(L"TfrmHelp", FromCoordinateText(kHelpCaption), kHelpStyle, kHelpExStyle, design.Form.Left,
             design.Form.Top, client.right, client.bottom, owner, nullptr);
  buttonFont_ = DesignedFont(kDesignedFontPixels);
  // Without ES_AUTOHSCROLL the box wraps a line that is too long, which is why FitText must find a
  // font narrow enough.
  Memo1 = AddControl(L"EDIT", HelpText(),
                     WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL,
                     design.Memo1, kMemo1Id, buttonFont_, WS_EX_CLIENTEDGE);
  SetWindowSubclass(Memo1, MemoProcedure, 1, 0);
  btnClose = AddControl(L"BUTTON", FromCoordinateText(kHelpCloseButton), WS_TABSTOP | BS_PUSHBUTTON,
                        design.btnClose, kBtnCloseId, buttonFont_);
  FitText();
}

TfrmHelp::~TfrmHelp() {
  if (frmHelp == this) frmHelp = nullptr;
  if (font_ != nullptr) DeleteObject(font_);
  if (buttonFont_ != nullptr) DeleteObject(buttonFont_);
}

void TfrmHelp::FitText() {
  // The room for text: the box's formatting rectangle, inside its frame
  // and beside its scroll bar.
  RECT room;
  SendMessageW(Memo1, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
  const int width = room.right - room.left - 1;
  const int height = room.bottom - room.top;
  const auto lines = static_cast<int>(HelpLines().size());
  HDC dc = GetDC(Memo1);
  const int pixels = FittingFontPixels(kHelpFontPixels, {width, height}, [&](int size) {
    HFONT font = DesignedFont(size);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int widest = 0;
    for (const std::string& line : HelpLines()) {
      const std::wstring text = FromCoordinateText(line);
      SIZE extent{0, 0};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
      widest = std::max<int>(widest, extent.cx);
    }
    // GDI cannot properly delete a font that is still selected into a device context, so the old
    // one goes back first.
    SelectObject(dc, old);
    DeleteObject(font);
    return tTextExtent{widest, metrics.tmHeight * lines};
  });
  ReleaseDC(Memo1, dc);
  HFONT font = DesignedFont(pixels);
  SendMessageW(Memo1, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // The box uses the font handle without owning it, so the old font is deleted only after the new
  // one is set.
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
}

void TfrmHelp::btnCloseClick() { FormClose(); }

void TfrmHelp::FormClose() {
  // The owner first, so that it, not another program, becomes active.
  if (owner_ != nullptr) EnableWindow(owner_, TRUE);
  DestroyWindow(Handle());
}

LRESULT TfrmHelp::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kBtnCloseId || LOWORD(wParam) == IDCANCEL) btnCloseClick();
      return 0;
    case WM_CLOSE:
      FormClose();
      return 0;
    // A read-only edit box asks for its colours with this message, not WM_CTLCOLOREDIT. The system
    // owns the brush, so it is not deleted.
    case WM_CTLCOLORSTATIC:
      if (reinterpret_cast<HWND>(lParam) == Memo1) {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        SetBkColor(dc, GetSysColor(COLOR_INFOBK));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_INFOBK));
      }
      break;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

void TfrmHelp::Destroyed() { delete this; }

void ShowHelp(HWND owner) {
  // An existing window keeps the owner it was built with.
  if (frmHelp == nullptr) frmHelp = new TfrmHelp(owner);
  TfrmHelp* help = frmHelp;
  CentreOnScreen(help->Handle(), owner);
  RunModal(help->Handle(), owner);
}

}  // namespace vanemark::winui
