/*
 * Links the main window's controls to logic_, which decides what their contents mean. Events read
 * the controls, hand the values to logic_ and show the reply that comes back: new box texts, a
 * beep, messages, a focus change. The constructor builds the font, menu, window and controls in
 * that order; FormCreate must follow to fill in the start values. Replies to leaving a position
 * box may wait in pending_ until a posted message shows them, because the focus is still moving
 * when they arise. Closing hands the final state to logic_ once.
 */
#include "winui/main_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "forms/control_design.h"
#include "forms/font_fit.h"
#include "forms/main_menu_logic.h"
#include "forms/position_boxes.h"
#include "forms/spin_box.h"
#include "forms/window_texts.h"
#include "geo/coordinate_text.h"
#include "winui/control_ids.h"
#include "winui/folder_dialog.h"
#include "winui/help_window.h"
#include "winui/messages.h"
#include "winui/wintext.h"

namespace vanemark::winui {

namespace {

// Posted to the window: a position box's reply waits to be shown.
constexpr UINT kShowPendingReply = WM_APP + 1;

// The radio items inside RadioGroup1: below its caption, one under the
// other.
constexpr int kRadioInset = 8;
constexpr int kRadioFirstTop = 18;
// The items start 18, 42 and 66 pixels below the top of the group, 4 pixels apart; the last one
// ends at 86.
constexpr int kRadioStep = 24;
constexpr int kRadioHeight = 20;

// A label's text can reach a few pixels beyond its measured width (the
// last glyph's overhang): it gets that much more room.
constexpr int kLabelSlack = 3;

std::wstring Caption(tControl id) { return FromCoordinateText(ControlDesign(id).Caption); }

}  // namespace

TfrmMainMenu::TfrmMainMenu(OziApi& ozi, std::filesystem::path programFolder)
    : logic_(ozi, std::move(programFolder)) {
  // The controls are given this font as they are created and the window takes the menu handle, so
  // both must exist before CreateForm and BuildControls run.
  font_ = DesignedFont(kDesignedFontPixels);
  BuildMenu();
  CreateForm(L"TfrmMainMenu", L"", WS_OVERLAPPEDWINDOW, 0, kMainMenuLeft, kMainMenuTop, kMainMenuWidth,
             kMainMenuHeight, nullptr, MainMenu1);
  BuildControls();
  // F1 arrives as the same WM_COMMAND number as the Help menu item, so Command handles both alike.
  ACCEL keys[] = {{FVIRTKEY, VK_F1, kHelp1Id}};
  accelerators_ = CreateAcceleratorTableW(keys, 1);
}

// The menu is not destroyed here, since it belongs to the window it is attached to. Controls do
// not own their fonts, and the two printer memory blocks come from PrintDlgW for the caller to
// free.
TfrmMainMenu::~TfrmMainMenu() {
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  if (devMode_ != nullptr) GlobalFree(devMode_);
  if (devNames_ != nullptr) GlobalFree(devNames_);
  for (HFONT font : smallerFonts_) DeleteObject(font);
  DeleteObject(font_);
}

void TfrmMainMenu::BuildMenu() {
  MainMenu1 = CreateMenu();
  File1 = CreatePopupMenu();
  AppendMenuW(File1, MF_STRING, kPrinterSetup1Id, FromCoordinateText(kPrinterSetupItem).c_str());
  AppendMenuW(File1, MF_SEPARATOR, 0, nullptr);  // N1
  AppendMenuW(File1, MF_STRING, kExit1Id, FromCoordinateText(kExitItem).c_str());
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(File1), FromCoordinateText(kFileMenu).c_str());
  AppendMenuW(MainMenu1, MF_STRING, kHelp1Id, FromCoordinateText(kHelpItem).c_str());
}

// One table entry supplies the caption, the rectangle and the control number. Control and
// ControlOf later find the control again by that number.
HWND TfrmMainMenu::Place(tControl id, const wchar_t* className, DWORD style, DWORD exStyle) {
  const tControlDesign& design = ControlDesign(id);
  return AddControl(className, Caption(id), style, design.Left, design.Top, design.Width, design.Height,
                    ControlId(id), font_, exStyle);
}

HWND TfrmMainMenu::AddLabel(tControl id) {
  // SS_NOPREFIX shows an ampersand as it is, and WS_GROUP keeps each label from joining the group
  // before it; Label1 thus ends the group of radio items.
  return Place(id, L"STATIC", WS_GROUP | SS_LEFTNOWORDWRAP | SS_NOPREFIX);
}

std::unique_ptr<TSpinEdit> TfrmMainMenu::AddSpinEdit(tControl id, int32_t minimum, int32_t maximum) {
  const tControlDesign& design = ControlDesign(id);
  HWND edit = AddControl(L"EDIT", L"0", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, design.Left, design.Top,
                         design.Width, design.Height, ControlId(id), font_, WS_EX_CLIENTEDGE);
  // Without UDS_SETBUDDYINT the up-down control writes nothing into the edit box. Its arrows only
  // send UDN_DELTAPOS, and HandleMessage turns that into a Step of the TSpinEdit.
  HWND upDown =
      AddControl(UPDOWN_CLASSW, L"", UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0, 0, font_);
  auto spin = std::make_unique<TSpinEdit>(edit, upDown, minimum, maximum);
  spin->SetValue(0);
  return spin;
}

// The controls in the tab order of the table: the order of creation is the
// order in which Tab visits them.
void TfrmMainMenu::BuildControls() {
  RadioGroup1 = Place(tControl::RadioGroup1, L"BUTTON", BS_GROUPBOX);
  const tControlDesign& group = ControlDesign(tControl::RadioGroup1);
  // The items are children of the window, not of the group box, so the group's own position is
  // added to theirs. Only the first has WS_GROUP: the three form one group, in which checking one
  // automatically clears the others.
  for (int i = 0; i < 3; ++i) {
    RadioItems[i] = AddControl(L"BUTTON", FromCoordinateText(TextForms()[static_cast<size_t>(i)].Caption),
                               BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), group.Left + kRadioInset,
                               group.Top + kRadioFirstTop + i * kRadioStep, group.Width - 2 * kRadioInset,
                               kRadioHeight, kRadioItemId + i, font_);
  }
  SetItemIndex(1);  // as designed

  Label1 = AddLabel(tControl::Label1);
  MaskEdit1 = std::make_unique<TMaskEdit>(
      Place(tControl::MaskEdit1, L"EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE));
  MaskEdit1->SetEditMask(kDesignedLatitudeMask);
  MaskEdit1->SetText(kDesignedLatitudeText);
  MaskEdit1->OnEnter = [this] { MaskEdit1Enter(); };
  MaskEdit1->OnExit = [this] { MaskEdit1Exit(); };

  Label2 = AddLabel(tControl::Label2);
  MaskEdit2 = std::make_unique<TMaskEdit>(
      Place(tControl::MaskEdit2, L"EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE));
  MaskEdit2->SetEditMask(kDesignedLongitudeMask);
  MaskEdit2->SetText(kDesignedLongitudeText);
  // Entering this box does not ask logic_ for anything, unlike MaskEdit1, whose entry may rewrite
  // the boxes.
  MaskEdit2->OnEnter = [this] { PositionBoxEntered(*MaskEdit2); };
  MaskEdit2->OnExit = [this] { MaskEdit2Exit(); };

  Label6 = AddLabel(tControl::Label6);
  spndtArrowHeading = AddSpinEdit(tControl::spndtArrowHeading, kHeadingMinimum, kHeadingMaximum);
  spndtArrowHeading->OnExit = [this] { spndtArrowHeadingExit(); };

  Label5 = AddLabel(tControl::Label5);
  spndtLength = AddSpinEdit(tControl::spndtLength, kLengthMinimum, kLengthMaximum);
  spndtLength->OnExit = [this] { spndtLengthExit(); };

  Label3 = AddLabel(tControl::Label3);
  edtTrackfileDir = std::make_unique<TEdit>(
      Place(tControl::edtTrackfileDir, L"EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE));
  edtTrackfileDir->OnExit = [this] { edtTrackfileDirExit(); };
  btnDirLook = Place(tControl::btnDirLook, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);

  Label4 = AddLabel(tControl::Label4);
  edtTrackFileName = std::make_unique<TEdit>(
      Place(tControl::edtTrackFileName, L"EDIT", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE));
  edtTrackFileName->OnExit = [this] { edtTrackFileNameExit(); };

  // The caption stands left of the box.
  chkbxAutoLoad =
      Place(tControl::chkbxAutoLoad, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX | BS_LEFTTEXT);
  btnExecute = Place(tControl::btnExecute, L"BUTTON", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON);

  // No edit box has a length limit.
  for (TEdit* edit : {edtTrackfileDir.get(), edtTrackFileName.get()}) {
    // Zero means the largest length the control can take, not an empty box; without this call
    // typing would stop at the control's default limit.
    SendMessageW(edit->Handle(), EM_SETLIMITTEXT, 0, 0);
  }

  // Both fits look at finished controls: the labels are found by number, and the position boxes
  // are measured with their real borders and margins.
  FitLabels();
  FitPositionBoxes();
}

// Where the font in use is wider than the one designed for, a label gets
// the room up to its box and, if that is not enough, a smaller font.
void TfrmMainMenu::FitLabels() {
  for (const tControl id : {tControl::Label1, tControl::Label2, tControl::Label3, tControl::Label4,
                            tControl::Label5, tControl::Label6}) {
    const tControlDesign& design = ControlDesign(id);
    HWND label = Control(id);
    const std::wstring text = WindowText(label);
    const int room = LabelRoom(id);
    // Only the width decides, hence kAnyHeight and a measured height of 0. Each trial font is
    // deleted as soon as the text is measured.
    const int pixels = FittingFontPixels(kDesignedFontPixels, {room, kAnyHeight}, [&](int size) {
      HFONT font = DesignedFont(size);
      const int width = TextExtent(font, text).cx + kLabelSlack;
      DeleteObject(font);
      return tTextExtent{width, 0};
    });
    HFONT font = font_;
    if (pixels != kDesignedFontPixels) {
      font = DesignedFont(pixels);
      // The label goes on using this font, so it is kept until the destructor deletes it.
      smallerFonts_.push_back(font);
      SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    const int width = TextExtent(font, text).cx + kLabelSlack;
    // The label never gets narrower than designed. With a designed width of 60 and room for 80, a
    // text needing 50 gives 60, one needing 72 gives 72, and one needing 95 even in the chosen
    // font gives 80.
    SetWindowPos(label, nullptr, 0, 0, std::max(design.Width, std::min(room, width)), design.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// The position boxes are as wide as their widest text in any form, in the
// font in use, so that the hemisphere letter is never cut off.
void TfrmMainMenu::FitPositionBoxes() {
  const std::pair<TMaskEdit*, int32_t> boxes[] = {{MaskEdit1.get(), kAxisLatitude},
                                                  {MaskEdit2.get(), kAxisLongitude}};
  for (const auto& [box, axis] : boxes) {
    RECT outer;
    RECT inner;
    GetWindowRect(box->Handle(), &outer);
    GetClientRect(box->Handle(), &inner);
    const LRESULT margins = SendMessageW(box->Handle(), EM_GETMARGINS, 0, 0);
    // The width the box needs besides its text. With an outer width of 100, an inner width of 96
    // and margins of 2 and 2, this is 4 + 4 + 4 + 1 = 13. A widest text of 90 then widens the box
    // to 103, while one of 80 leaves it at 100.
    const int chrome = (outer.right - outer.left) - (inner.right - inner.left) + LOWORD(margins) +
                       HIWORD(margins) + 2 * 2 + 1;  // side margins, caret
    int widest = 0;
    for (const std::string& text : WidestPositionTexts(axis)) {
      widest = std::max<int>(widest, TextExtent(font_, FromCoordinateText(text)).cx);
    }
    const int width = std::max<int>(outer.right - outer.left, widest + chrome);
    SetWindowPos(box->Handle(), nullptr, 0, 0, width, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

int TfrmMainMenu::ItemIndex() const {
  for (int i = 0; i < 3; ++i) {
    if (SendMessageW(RadioItems[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return i;
  }
  // No item is checked, the state that SetItemIndex(-1) leaves behind.
  return -1;
}

// As a radio group does it: -1 clears the selection. No click handler
// runs. Tab leads into the group at its selected item.
void TfrmMainMenu::SetItemIndex(int index) {
  for (int i = 0; i < 3; ++i) {
    SendMessageW(RadioItems[i], BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  // With nothing selected the first item takes the tab stop; otherwise Tab could not reach the
  // group at all.
  const int tabStop = index >= 0 ? index : 0;
  for (int i = 0; i < 3; ++i) {
    const LONG_PTR style = GetWindowLongPtrW(RadioItems[i], GWL_STYLE);
    SetWindowLongPtrW(RadioItems[i], GWL_STYLE, i == tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
}

// Every control of the table has the number ControlId gives it.
HWND TfrmMainMenu::Control(tControl id) const {
  // None gives null, which lets Show leave the focus alone when a reply names no control.
  return id == tControl::None ? nullptr : GetDlgItem(Handle(), ControlId(id));
}

tControl TfrmMainMenu::ControlOf(HWND window) const {
  // Control numbers are unique only within their parent, so a window elsewhere, such as one in a
  // dialog, must not be matched by number. GetFocus may also give null.
  if (window == nullptr || GetAncestor(window, GA_PARENT) != Handle()) return tControl::None;
  const int id = GetDlgCtrlID(window);
  // The radio items have numbers of their own outside the table; all three count as RadioGroup1.
  if (id >= kRadioItemId && id < kRadioItemId + 3) return tControl::RadioGroup1;
  for (const tControlDesign& design : MainMenuControls()) {
    if (ControlId(design.Id) == id) return design.Id;
  }
  return tControl::None;
}

// Reads the controls themselves, so text typed into a box that has not been left yet is included.
tFormState TfrmMainMenu::State() const {
  tFormState state;
  state.ItemIndex = ItemIndex();
  state.Latitude = MaskEdit1->Text();
  state.LatitudeModified = MaskEdit1->Modified();
  state.Longitude = MaskEdit2->Text();
  state.LongitudeModified = MaskEdit2->Modified();
  state.Heading = spndtArrowHeading->Text();
  state.Length = spndtLength->Text();
  state.TrackDir = edtTrackfileDir->Bytes();
  state.TrackFileName = edtTrackFileName->Bytes();
  state.AutoLoad = SendMessageW(chkbxAutoLoad, BM_GETCHECK, 0, 0) == BST_CHECKED;
  state.Focused = ControlOf(GetFocus());
  return state;
}

void TfrmMainMenu::ShowMessage(const tMessage& message) {
  // A message box runs its own message loop, so this window's handlers can run while it is open.
  // The pair of calls lets logic_ know about that time and must stay balanced.
  logic_.BoxOpened();
  ShowMessageBox(Handle(), message.Kind, message.Text);
  logic_.BoxClosed();
}

void TfrmMainMenu::ShowBoxes(const tPositionBoxes& boxes) {
  MaskEdit1->SetEditMask(boxes.LatitudeMask);
  MaskEdit1->SetText(boxes.LatitudeText);
  MaskEdit2->SetEditMask(boxes.LongitudeMask);
  MaskEdit2->SetText(boxes.LongitudeText);
}

void TfrmMainMenu::Show(const tReply& reply) {
  if (reply.Boxes) ShowBoxes(*reply.Boxes);
  if (reply.Beep) MessageBeep(MB_OK);
  for (const tMessage& message : reply.Messages) ShowMessage(message);
  // The focus comes last, because a message box takes it while open and gives it back on closing.
  // Setting it can run the enter and exit handlers of the boxes.
  if (HWND focus = Control(reply.Focus)) SetFocus(focus);
}

void TfrmMainMenu::FormCreate() {
  const tStartView view = logic_.Start();
  SetWindowTextW(Handle(), FromAnsi(view.Caption).c_str());
  SetItemIndex(view.ItemIndex);
  ShowBoxes(view.Boxes);
  spndtLength->SetValue(view.Length);
  spndtArrowHeading->SetValue(view.Heading);
  edtTrackfileDir->SetBytes(view.TrackDir);
  edtTrackFileName->SetBytes(view.TrackFileName);
  SendMessageW(chkbxAutoLoad, BM_SETCHECK, view.AutoLoad ? BST_CHECKED : BST_UNCHECKED, 0);
  // The messages wait until every control is filled. WinMain calls this before it shows the
  // window, so they can appear ahead of it.
  for (const tMessage& message : view.Messages) ShowMessage(message);
}

void TfrmMainMenu::RadioGroup1Click() {
  const int index = ItemIndex();
  // The click has already moved the check mark; this brings the tab stop to the same item.
  SetItemIndex(index);
  Show(logic_.FormSelected(index));
}

void TfrmMainMenu::MaskEdit1Enter() {
  Show(logic_.LatitudeEntered());
  // After a map click has rewritten the box: Escape brings back the click.
  PositionBoxEntered(*MaskEdit1);
}

void TfrmMainMenu::PositionBoxEntered(TMaskEdit& box) {
  // During a refusal the focus returns to a box the user was not allowed to leave. Marking it then
  // would make the refused text the one Escape brings back.
  if (!logic_.Refusing()) box.MarkEntered();
}

void TfrmMainMenu::PositionBoxLeft(TMaskEdit& box, tControl id) {
  tReply reply = logic_.PositionLeft(id, box.Text(), box.Modified());
  if (reply.Beep) MessageBeep(MB_OK);
  // A reply with at most a beep is finished here. Anything else is queued with one posted message
  // for each entry, and ShowPendingReply takes one entry for each message.
  if (reply.Messages.empty() && !reply.Refused) return;
  // The focus is on its way elsewhere: the box comes once it has arrived,
  // and a refused box takes the focus back first, so that a button pressed
  // to leave it loses its press.
  pending_.push_back({std::move(reply), id});
  PostMessageW(Handle(), kShowPendingReply, 0, 0);
}

void TfrmMainMenu::ShowPendingReply() {
  if (pending_.empty()) return;
  // The entry leaves the queue before anything is shown, since SetFocus and the message boxes can
  // run handlers that queue further replies or show the next one.
  const tPending pending = std::move(pending_.front());
  pending_.pop_front();
  if (pending.Reply.Refused) {
    // SetFocus runs the enter and exit handlers before it returns, while logic_ still counts as
    // refusing. With RefusalDone first, PositionBoxEntered would mark the refused text as entered.
    SetFocus(Control(pending.Box));
    logic_.RefusalDone();
  }
  for (const tMessage& message : pending.Reply.Messages) ShowMessage(message);
}

void TfrmMainMenu::MaskEdit1Exit() { PositionBoxLeft(*MaskEdit1, tControl::MaskEdit1); }

void TfrmMainMenu::MaskEdit2Exit() { PositionBoxLeft(*MaskEdit2, tControl::MaskEdit2); }

void TfrmMainMenu::spndtArrowHeadingExit() { logic_.HeadingLeft(spndtArrowHeading->Text()); }

void TfrmMainMenu::spndtLengthExit() { logic_.LengthLeft(spndtLength->Text()); }

void TfrmMainMenu::edtTrackfileDirExit() { logic_.TrackDirLeft(edtTrackfileDir->Bytes()); }

void TfrmMainMenu::edtTrackFileNameExit() { logic_.TrackFileNameLeft(edtTrackFileName->Bytes()); }

void TfrmMainMenu::chkbxAutoLoadClick() {
  logic_.AutoLoadClicked(SendMessageW(chkbxAutoLoad, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

void TfrmMainMenu::btnDirLookClick() {
  if (logic_.Busy()) return;
  std::wstring folder = edtTrackfileDir->Wide();
  // Cancelling leaves both the box and logic_ untouched.
  if (!ShowDirectoryDialog(Handle(), kTrackFilesFilter, folder)) return;
  // As leaving the folder box would: a Create right after writes there.
  edtTrackfileDir->SetWide(folder);
  // Setting the text does not move the focus, so no OnExit would carry the new folder to logic_.
  logic_.TrackDirLeft(edtTrackfileDir->Bytes());
}

void TfrmMainMenu::btnExecuteClick() {
  // Create can ask questions in the middle of its work: the callback opens a Yes/No box over this
  // window and returns the answer. The messages in the reply follow only after Create has
  // returned.
  const tReply reply = logic_.Create(
      State(), [this](const std::string& text) { return ShowMessageBox(Handle(), tBox::YesNo, text); });
  Show(reply);
}

void TfrmMainMenu::Help1Click() { ShowHelp(Handle()); }

void TfrmMainMenu::PrinterSetup1Click() {
  PRINTDLGW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Handle();
  dialog.hDevMode = devMode_;
  dialog.hDevNames = devNames_;
  dialog.Flags = PD_PRINTSETUP;
  PrintDlgW(&dialog);  // nothing prints, so its answer is not used
  // The dialog may replace or reallocate both blocks, so the handles are taken back whatever the
  // user chose. Passing them in again next time shows the earlier choice; null handles make the
  // dialog start from the default printer.
  devMode_ = dialog.hDevMode;
  devNames_ = dialog.hDevNames;
}

// Goes the same way as the window's own close button. SendMessageW waits, so the window is already
// destroyed when this returns.
void TfrmMainMenu::Exit1Click() { SendMessageW(Handle(), WM_CLOSE, 0, 0); }

void TfrmMainMenu::FormClose() {
  if (closed_) return;
  // Set before Show, whose message boxes can let another close or end-of-session message in;
  // logic_.Close still runs only once.
  closed_ = true;
  Show(logic_.Close(State()));
}

void TfrmMainMenu::Command(int id, int code, HWND control) {
  switch (id) {
    case kPrinterSetup1Id:
      PrinterSetup1Click();
      return;
    case kExit1Id:
      Exit1Click();
      return;
    case kHelp1Id:
      Help1Click();
      return;
    // IsDialogMessageW in the main loop turns Enter into this number.
    case IDOK:
      // Enter: a focused push button is pressed, as in a dialog.
      if (HWND focus = GetFocus(); focus == btnDirLook || focus == btnExecute) {
        SendMessageW(focus, BM_CLICK, 0, 0);
      }
      return;
    default:
      break;
  }
  // Edit boxes send WM_COMMAND too, for instance on each change of text, with other codes.
  // BN_CLICKED is 0, as is the code of a menu choice, so a null control is ruled out as well.
  if (code != BN_CLICKED || control == nullptr) return;
  if (id >= kRadioItemId && id < kRadioItemId + 3) {
    // A radio button can also report a click when it merely receives the focus. If item 1 is
    // checked and logic_ has 1, nothing happens; moving to item 2 makes them differ and runs the
    // handler.
    if (ItemIndex() != logic_.ItemIndex()) RadioGroup1Click();
  } else if (control == chkbxAutoLoad) {
    chkbxAutoLoadClick();
  } else if (control == btnDirLook) {
    btnDirLookClick();
  } else if (control == btnExecute) {
    btnExecuteClick();
  }
}

LRESULT TfrmMainMenu::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Command(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == UDN_DELTAPOS) {
        const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
        // Both up-down controls were created with the number 0, so the sender is told apart by its
        // window handle.
        for (TSpinEdit* spin : {spndtArrowHeading.get(), spndtLength.get()}) {
          if (header->hwndFrom == spin->UpDown()) spin->Step(change->iDelta);
        }
        return TRUE;  // the up-down control keeps its own position
      }
      break;
    }
    case kShowPendingReply:
      ShowPendingReply();
      return 0;
    case WM_CLOSE:
      // The controls must still exist here, because FormClose reads them through State.
      FormClose();
      DestroyWindow(Handle());
      return 0;
    case WM_QUERYENDSESSION:
      // Agrees to the end of the session but saves nothing yet, since another program may still
      // stop it. WM_ENDSESSION brings the outcome, with a wParam of 0 if the session goes on.
      return TRUE;
    case WM_ENDSESSION:
      // The system is ending the session without closing the window.
      if (wParam != 0) FormClose();
      return 0;
    case WM_DESTROY:
      // Ends the GetMessageW loop in WinMain, which then returns this 0 as the exit code.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

}  // namespace vanemark::winui
