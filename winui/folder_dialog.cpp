/*
 * Shows a modal folder chooser and gives back the folder accepted in it. ShowDirectoryDialog makes
 * the dialog or takes the waiting one, sets its folder and filter, and runs it until it closes.
 * Inside, a choice of folder or drive ends in SetDirectory, which rebuilds the folder rows, then
 * the file list and the drive box; a choice of filter rebuilds only the file list. The dialog
 * deletes itself on closing, so the result travels through DialogCancelled and a variable kept
 * outside it.
 */
#include "winui/folder_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "forms/control_design.h"
#include "forms/dialog_design.h"
#include "forms/window_texts.h"
#include "geo/edit_mask.h"
#include "winui/control_ids.h"
#include "winui/wintext.h"

namespace vanemark::winui {

// Set by ShowDirectoryDialog when it makes a dialog, and put back to null by the destructor, so
// that a deleted dialog is not used again.
TfrmDirectoryDlg* frmDirectoryDlg = nullptr;
// Only Accept sets this to false; it has a meaning only after the modal run has ended.
bool DialogCancelled = true;

namespace {

// The folder the list showed when Accept was pressed. Kept apart from the
// dialog, which is gone by the time the caller reads the answer.
std::wstring gAcceptedFolder;

// How the two lists draw their items: the folders owner-drawn, each with
// its icon and indented by its depth.
constexpr int kFolderItemHeight = 16;
constexpr int kFileItemHeight = 13;
constexpr int kIndent = 8;
constexpr int kIconSize = 16;
// A drop-down box is made as high as the box and its open list together.
constexpr int kDropDownHeight = 200;

// Keeps the place and width of the design but replaces its height, which for a combo box must
// include the open list.
tBounds DroppedDown(const tBounds& box) { return {box.Left, box.Top, box.Width, kDropDownHeight}; }

bool IsFolder(const std::wstring& path) {
  // A path that does not exist or cannot be queried counts as no folder, just as a plain file
  // does.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The full path of `folder` without a trailing backslash, but for a root.
std::wstring FullFolder(const std::wstring& folder) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // When the name cannot be resolved, the caller gets its own text back unchanged.
    if (size == 0) return folder;
    // On success the size leaves out the closing null, and on a short buffer it is the size needed
    // with the null. A path of 300 characters first gives 301, the buffer grows to 301, and the
    // second call gives 300, which is smaller and ends the loop.
    if (size < full.size()) {
      full.resize(size);
      break;
    }
    full.resize(size);
  }
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// The root of a full path: "C:\" or "\\server\share\".
std::wstring RootOf(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2) + L"\\";
  if (path.rfind(L"\\\\", 0) == 0) {
    // For "\\srv\pub\maps" the backslashes are found at 5 and 9, so the first 9 characters and a
    // new backslash give "\\srv\pub\". With nothing after the share, the whole path is taken and
    // the backslash added.
    const size_t server = path.find(L'\\', 2);
    const size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
    return (share == std::wstring::npos ? path : path.substr(0, share)) + L"\\";
  }
  return path;
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
  // A root already ends in a backslash, so "C:\" and "Maps" give "C:\Maps", not a doubled
  // backslash.
  return (!folder.empty() && folder.back() == L'\\') ? folder + name : folder + L"\\" + name;
}

bool LessIgnoringCase(const std::wstring& a, const std::wstring& b) {
  return lstrcmpiW(a.c_str(), b.c_str()) < 0;
}

// The names in `folder`: its sub-folders (hidden and system ones left
// out) or its files.
std::vector<std::wstring> Entries(const std::wstring& folder, bool folders) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(Joined(folder, L"*").c_str(), &found);
  // A folder that cannot be read gives an empty list, the same as a folder with nothing in it.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder != folders || name == L"." || name == L"..") continue;
    // Only folders are left out for being hidden or system; files with these attributes are still
    // listed.
    if (folders && (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) continue;
    names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  return names;
}

// The system's small folder icon, closed or open; null where it has none.
HICON FolderIcon(bool open) {
  SHFILEINFOW info{};
  // SHGFI_USEFILEATTRIBUTES makes the shell go by the attributes alone, so no folder of the name
  // passed needs to exist. The icon belongs to the caller, and the dialog destroys both of its
  // icons in its destructor.
  const UINT flags = SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0);
  if (SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof info, flags) == 0) return nullptr;
  return info.hIcon;
}

// Enter in the folder list opens the highlighted folder.
LRESULT CALLBACK FolderListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR dialog) {
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(list, message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      // Without this claim the dialog keyboard handling would turn Enter into an IDOK command, and
      // the list would not see the key.
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        // Sends the dialog the same command as a double click, so that both ways of opening a
        // folder go through OpenItem.
        SendMessageW(reinterpret_cast<TfrmDirectoryDlg*>(dialog)->Handle(), WM_COMMAND,
                     MAKEWPARAM(kLstbxDirectoryId, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(list, FolderListProcedure, 1);
      break;
    default:
      break;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

}  // namespace

TfrmDirectoryDlg::TfrmDirectoryDlg(HWND owner) : owner_(owner) {
  font_ = DesignedFont(kDesignedFontPixels);
  folderIcon_ = FolderIcon(false);
  openFolderIcon_ = FolderIcon(true);
  const tDirectoryDlgDesign& design = DirectoryDlgDesign();
  CreateForm(L"TfrmDirectoryDlg", FromCoordinateText(kDirectoryCaption), kDialogStyle, kDialogExStyle,
             design.Form.Left, design.Form.Top, design.Form.Width, design.Form.Height, owner, nullptr);

  // The list is drawn by the dialog but keeps its strings, which DrawFolderItem reads back. It
  // must not get LBS_SORT: row numbers are used as indexes into folders_.
  lstbxDirectory = AddControl(
      L"LISTBOX", L"",
      WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
      design.lstbxDirectory, kLstbxDirectoryId, font_, WS_EX_CLIENTEDGE);
  SetWindowSubclass(lstbxDirectory, FolderListProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
  cmbxDrive = AddControl(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                         DroppedDown(design.cmbxDrive), kCmbxDriveId, font_);
  lstbxFile = AddControl(L"LISTBOX", L"", WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                         design.lstbxFile, kLstbxFileId, font_, WS_EX_CLIENTEDGE);
  SendMessageW(lstbxFile, LB_SETITEMHEIGHT, 0, kFileItemHeight);
  cmbxFilter = AddControl(L"COMBOBOX", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                          DroppedDown(design.cmbxFilter), kCmbxFilterId, font_);
  btnAccept = AddControl(L"BUTTON", FromCoordinateText(kAcceptButton), WS_TABSTOP | BS_PUSHBUTTON,
                         design.btnAccept, kBtnAcceptId, font_);
  btnCancel = AddControl(L"BUTTON", FromCoordinateText(kCancelButton), WS_TABSTOP | BS_PUSHBUTTON,
                         design.btnCancel, kBtnCancelId, font_);

  // The filters go in unsorted, so a row of the box is also the index into DirectoryFilters that
  // SelectFilter expects.
  for (const tFileFilter& filter : DirectoryFilters()) {
    SendMessageW(cmbxFilter, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(FromCoordinateText(filter.Text).c_str()));
  }
  // The drives must be in the box before SetDirectory, which selects one of them. SelectFilter
  // comes last and lists the files again with the first filter's pattern.
  FillDrives();
  std::wstring current(MAX_PATH, L'\0');
  current.resize(GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
  SetDirectory(current);
  SelectFilter(0);
}

TfrmDirectoryDlg::~TfrmDirectoryDlg() {
  if (frmDirectoryDlg == this) frmDirectoryDlg = nullptr;
  if (folderIcon_ != nullptr) DestroyIcon(folderIcon_);
  if (openFolderIcon_ != nullptr) DestroyIcon(openFolderIcon_);
  DeleteObject(font_);
}

// The drives the system has, as their roots.
void TfrmDirectoryDlg::FillDrives() {
  const DWORD drives = GetLogicalDrives();
  for (int letter = 0; letter < 26; ++letter) {
    // Bit 0 stands for A, bit 1 for B and so on: a mask with bits 2 and 3 set gives "C:\" and
    // "D:\".
    if ((drives & (1u << letter)) == 0) continue;
    const std::wstring root = std::wstring(1, static_cast<wchar_t>(L'A' + letter)) + L":\\";
    SendMessageW(cmbxDrive, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(root.c_str()));
  }
}

void TfrmDirectoryDlg::ShowDriveOf(const std::wstring& folder) {
  const std::wstring root = RootOf(folder);
  // The -1 searches from the first row. A root that is not in the box, such as a network share,
  // clears the selection.
  const LRESULT index = SendMessageW(cmbxDrive, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(root.c_str()));
  SendMessageW(cmbxDrive, CB_SETCURSEL,
               index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
}

// A drive was chosen: the list moves to that drive's current folder, or
// its root. A drive that can't be read (no disk in it) leaves the list
// where it was.
void TfrmDirectoryDlg::DriveChosen() {
  const LRESULT index = SendMessageW(cmbxDrive, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  std::wstring root(static_cast<size_t>(SendMessageW(cmbxDrive, CB_GETLBTEXTLEN, index, 0)), L'\0');
  SendMessageW(cmbxDrive, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(root.data()));
  // Choosing the drive already shown keeps the present folder instead of jumping elsewhere on that
  // drive.
  if (lstrcmpiW(root.c_str(), RootOf(directory_).c_str()) == 0) return;
  // The first two characters, such as "D:" without a backslash, are a path relative to that drive,
  // so resolving them gives the drive's current folder.
  std::wstring target = FullFolder(root.substr(0, 2));
  if (!IsFolder(target)) target = root;
  if (!IsFolder(target)) {
    MessageBeep(MB_OK);
    // The box already shows the new choice, so it is set back to the drive of the folder still
    // listed.
    ShowDriveOf(directory_);
    return;
  }
  SetDirectory(target);
}

void TfrmDirectoryDlg::SetDirectory(const std::wstring& folder) {
  const std::wstring full = FullFolder(folder);
  const std::wstring root = RootOf(full);
  folders_.clear();
  folders_.push_back({root, 0, true});
  // The chain from the root down to the folder, then its sub-folders.
  for (size_t at = root.size(); at < full.size();) {
    // For "C:\Work\Maps" the root takes 3 characters. The first pass ends at 7 and adds "C:\Work"
    // with depth 1; the second ends at 12 and adds the full path with depth 2; then the position
    // passes the end. For a root itself the loop does not run.
    size_t end = full.find(L'\\', at);
    if (end == std::wstring::npos) end = full.size();
    if (end > at) folders_.push_back({full.substr(0, end), static_cast<int>(folders_.size()), true});
    at = end + 1;
  }
  const int depth = static_cast<int>(folders_.size());
  // The chain fills the rows from 0 to depth - 1, so its last row is the folder itself. The
  // sub-folders follow, one level deeper.
  const int current = depth - 1;
  for (const std::wstring& name : Entries(full, true)) folders_.push_back({Joined(full, name), depth, false});

  SendMessageW(lstbxDirectory, WM_SETREDRAW, FALSE, 0);
  SendMessageW(lstbxDirectory, LB_RESETCONTENT, 0, 0);
  // Rows are added in the order of folders_, which DrawFolderItem and OpenItem rely on. The root
  // is shown whole, since no name follows its last backslash.
  for (size_t i = 0; i < folders_.size(); ++i) {
    const std::wstring& path = folders_[i].Path;
    const std::wstring name = i == 0 ? path : path.substr(path.find_last_of(L'\\') + 1);
    SendMessageW(lstbxDirectory, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageW(lstbxDirectory, LB_SETCURSEL, current, 0);
  SendMessageW(lstbxDirectory, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lstbxDirectory, nullptr, TRUE);
  // This must be set before FillFiles, which lists the files of directory_.
  directory_ = full;
  FillFiles();
  ShowDriveOf(full);
}

void TfrmDirectoryDlg::FillFiles() {
  SendMessageW(lstbxFile, WM_SETREDRAW, FALSE, 0);
  SendMessageW(lstbxFile, LB_RESETCONTENT, 0, 0);
  const std::string pattern = ToUtf8(pattern_);
  for (const std::wstring& name : Entries(directory_, false)) {
    // Name and pattern are both turned into UTF-8 before MatchesFilter compares them.
    if (MatchesFilter(ToUtf8(name), pattern)) {
      SendMessageW(lstbxFile, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
  }
  SendMessageW(lstbxFile, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(lstbxFile, nullptr, TRUE);
}

void TfrmDirectoryDlg::SelectFilter(int index) {
  // CB_SETCURSEL sends no CBN_SELCHANGE, so calling this from that notification does not repeat
  // it. An index outside the filters leaves the pattern and the file list as they were.
  SendMessageW(cmbxFilter, CB_SETCURSEL, index, 0);
  if (index < 0 || static_cast<size_t>(index) >= DirectoryFilters().size()) return;
  pattern_ = FromCoordinateText(DirectoryFilters()[static_cast<size_t>(index)].Pattern);
  FillFiles();
}

void TfrmDirectoryDlg::OpenItem(int index) {
  if (index >= 0 && static_cast<size_t>(index) < folders_.size()) {
    // A copy, not a reference: SetDirectory clears folders_ while it works, which would destroy
    // the string it was given.
    const std::wstring path = folders_[static_cast<size_t>(index)].Path;
    if (IsFolder(path)) {
      SetDirectory(path);
    } else {
      MessageBeep(MB_OK);  // gone since it was listed
      Refresh();
    }
  }
}

void TfrmDirectoryDlg::DrawFolderItem(const DRAWITEMSTRUCT& item) {
  // Windows sends -1 when an empty list has to show the focus; there is then no folder to draw.
  if (item.itemID == static_cast<UINT>(-1) || item.itemID >= folders_.size()) return;
  const tFolderItem& folder = folders_[item.itemID];
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // Each level moves the icon 8 pixels to the right: a folder of depth 2 starts 18 pixels from the
  // left edge of the row.
  int x = rect.left + 2 + folder.Depth * kIndent;
  if (HICON icon = folder.Open ? openFolderIcon_ : folderIcon_) {
    DrawIconEx(dc, x, rect.top + (rect.bottom - rect.top - kIconSize) / 2, icon, kIconSize, kIconSize, 0,
               nullptr, DI_NORMAL);
  }
  // The room for the icon is kept even when there is none, so the names of one depth stay in line.
  x += kIconSize + 4;
  std::wstring text(static_cast<size_t>(SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0)), L'\0');
  SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
  RECT textRect{x, rect.top, rect.right, rect.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // DT_NOPREFIX shows an ampersand in a folder name as it is instead of underlining the next
  // letter.
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &rect);
}

void TfrmDirectoryDlg::btnAcceptClick() {
  // The folder is copied out before FormClose, after which the dialog and its members may no
  // longer exist.
  gAcceptedFolder = directory_;
  DialogCancelled = false;
  FormClose();
}

void TfrmDirectoryDlg::btnCancelClick() {
  DialogCancelled = true;
  FormClose();
}

void TfrmDirectoryDlg::FormClose() {
  // The owner first, so that it, not another program, becomes active.
  if (owner_ != nullptr) EnableWindow(owner_, TRUE);
  // Closing leads to the deletion of this object, so neither this method nor its callers may use a
  // member afterwards.
  DestroyWindow(Handle());
}

LRESULT TfrmDirectoryDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The list asks for its row height while it is being created, before lstbxDirectory holds
      // its handle, so it is recognised by its number.
      if (measure->CtlID == kLstbxDirectoryId) measure->itemHeight = kFolderItemHeight;
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID == kLstbxDirectoryId) DrawFolderItem(*item);
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (id == kBtnAcceptId && code == BN_CLICKED) {
        btnAcceptClick();
      } else if (id == kBtnCancelId && code == BN_CLICKED) {
        btnCancelClick();
      } else if (id == IDCANCEL) {
        // Escape arrives as this command. DialogCancelled keeps the true that ShowDirectoryDialog
        // gave it, so the result is the same as for Cancel.
        FormClose();
      } else if (id == IDOK) {
        // Enter: a focused push button is pressed, as in a dialog.
        if (HWND focus = GetFocus(); focus == btnAccept || focus == btnCancel)
          SendMessageW(focus, BM_CLICK, 0, 0);
      } else if (id == kLstbxDirectoryId && code == LBN_DBLCLK) {
        // With no row selected the message gives -1, which OpenItem ignores.
        OpenItem(static_cast<int>(SendMessageW(lstbxDirectory, LB_GETCURSEL, 0, 0)));
      } else if (id == kCmbxDriveId && code == CBN_SELCHANGE) {
        DriveChosen();
      } else if (id == kCmbxFilterId && code == CBN_SELCHANGE) {
        SelectFilter(static_cast<int>(SendMessageW(cmbxFilter, CB_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case WM_CLOSE:
      FormClose();
      return 0;
    default:
      break;
  }
  return TWindow::HandleMessage(message, wParam, lParam);
}

// The object owns itself once its window exists, so it has to be made with new and must not be
// deleted by its maker.
void TfrmDirectoryDlg::Destroyed() { delete this; }

// Returns true and changes folder only after Accept; otherwise the caller's folder stays as it
// was.
bool ShowDirectoryDialog(HWND owner, int filterIndex, std::wstring& folder) {
  if (frmDirectoryDlg == nullptr) frmDirectoryDlg = new TfrmDirectoryDlg(owner);
  TfrmDirectoryDlg* dialog = frmDirectoryDlg;
  // The dialog may have been made long before: list the folder as it is now.
  if (!folder.empty() && IsFolder(folder)) {
    dialog->SetDirectory(folder);
  } else {
    dialog->Refresh();
  }
  // Set before the modal run, so that every way of closing other than Accept counts as cancelled,
  // whatever the last run left here.
  DialogCancelled = true;
  dialog->SelectFilter(filterIndex);
  RunModal(dialog->Handle(), owner);  // the dialog frees itself as it closes
  if (DialogCancelled) return false;
  // From here on the dialog pointer may not be used; the answer comes from the copy that Accept
  // made.
  folder = gAcceptedFolder;
  return true;
}

}  // namespace vanemark::winui
