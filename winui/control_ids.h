// The numbers the Windows program gives its controls and menu items, and
// the names the controls go by, so that a test program reading the windows
// from outside can call each control by the name the program uses for it.
#pragma once

#include "forms/control_design.h"

namespace vanemark::winui {

// The main window's controls: 1000 plus their place in tControl.
constexpr int ControlId(tControl id) { return 1000 + static_cast<int>(id); }
// The items of RadioGroup1: 1100 plus the item's index.
constexpr int kRadioItemId = 1100;

// The menu items.
constexpr int kPrinterSetup1Id = 1201;
constexpr int kExit1Id = 1202;
constexpr int kHelp1Id = 1203;

// The help window.
constexpr int kMemo1Id = 2001;
constexpr int kBtnCloseId = 2002;

// The folder chooser.
constexpr int kLstbxDirectoryId = 3001;
constexpr int kCmbxDriveId = 3002;
constexpr int kLstbxFileId = 3003;
constexpr int kCmbxFilterId = 3004;
constexpr int kBtnAcceptId = 3005;
constexpr int kBtnCancelId = 3006;

// The name of the control with number `id` ("MaskEdit1", "RadioItems0",
// "Memo1", "btnAccept"), or null for a number none of ours has.
inline const char* ControlName(int id) {
  for (const tControlDesign& design : MainMenuControls()) {
    if (ControlId(design.Id) == id) return design.Name;
  }
  switch (id) {
    case kRadioItemId + 0:
      return "RadioItems0";
    case kRadioItemId + 1:
      return "RadioItems1";
    case kRadioItemId + 2:
      return "RadioItems2";
    case kMemo1Id:
      return "Memo1";
    case kBtnCloseId:
      return "btnClose";
    case kLstbxDirectoryId:
      return "lstbxDirectory";
    case kCmbxDriveId:
      return "cmbxDrive";
    case kLstbxFileId:
      return "lstbxFile";
    case kCmbxFilterId:
      return "cmbxFilter";
    case kBtnAcceptId:
      return "btnAccept";
    case kBtnCancelId:
      return "btnCancel";
    default:
      return nullptr;
  }
}

}  // namespace vanemark::winui
