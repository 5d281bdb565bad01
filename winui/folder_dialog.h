// The folder chooser: a folder list, a drive box, and for orientation a
// list of the files in the folder that match a filter.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winui/window.h"

namespace vanemark::winui {

class TfrmDirectoryDlg : public TWindow {
 public:
  // Builds the dialog, hidden, owned by `owner`, showing the process's
  // current folder.
  explicit TfrmDirectoryDlg(HWND owner);
  ~TfrmDirectoryDlg() override;

  HWND lstbxDirectory = nullptr;
  HWND cmbxDrive = nullptr;
  HWND lstbxFile = nullptr;
  HWND cmbxFilter = nullptr;
  HWND btnAccept = nullptr;
  HWND btnCancel = nullptr;

  // The folder the list shows: no trailing backslash, but for a root
  // ("C:\").
  const std::wstring& Directory() const { return directory_; }
  // Shows `folder` with its parents above it and its sub-folders below,
  // as it is now; the file list and the drive box follow.
  void SetDirectory(const std::wstring& folder);
  // Lists the shown folder again.
  void Refresh() { SetDirectory(directory_); }
  // Selects filter entry `index` and applies it to the file list at once.
  void SelectFilter(int index);

  void btnAcceptClick();
  void btnCancelClick();
  // Every way of closing frees the dialog.
  void FormClose();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Destroyed() override;

 private:
  struct tFolderItem {
    std::wstring Path;
    int Depth;
    bool Open;  // the current folder or one of its parents
  };

  void FillDrives();
  void ShowDriveOf(const std::wstring& folder);
  void DriveChosen();
  void FillFiles();
  void OpenItem(int index);
  void DrawFolderItem(const DRAWITEMSTRUCT& item);

  HWND owner_;
  HFONT font_ = nullptr;
  std::wstring directory_;
  std::wstring pattern_ = L"*.*";
  std::vector<tFolderItem> folders_;
  HICON folderIcon_ = nullptr;
  HICON openFolderIcon_ = nullptr;
};

// The dialog that exists, or null; cleared when it is destroyed.
extern TfrmDirectoryDlg* frmDirectoryDlg;
// True when the last dialog ended without Accept.
extern bool DialogCancelled;

// Shows the chooser modally over `owner`, starting from `folder` when it
// names a folder, with filter entry `filterIndex` applied. On Accept puts
// the chosen folder in `folder` and gives true; otherwise leaves `folder`
// as it was and gives false.
bool ShowDirectoryDialog(HWND owner, int filterIndex, std::wstring& folder);

}  // namespace vanemark::winui
