/*
 * Gives out the two dialogs' fixed layouts, each built once on the first call and returned by
 * reference to the same constant.
 */
#include "forms/dialog_design.h"

namespace vanemark {

const tDirectoryDlgDesign& DirectoryDlgDesign() {
  // Named initializers must follow the order in which the struct declares its members.
  static const tDirectoryDlgDesign design = {
      .Form = {190, 107, 542, 373},
      .lstbxDirectory = {8, 8, 265, 297},
      .cmbxDrive = {8, 313, 265, 19},
      .lstbxFile = {280, 8, 257, 297},
      .cmbxFilter = {280, 312, 257, 21},
      .btnAccept = {374, 342, 75, 25},
      .btnCancel = {462, 342, 75, 25},
  };
  return design;
}

const tHelpDesign& HelpDesign() {
  static const tHelpDesign design = {
      .Form = {71, 113, 780, 580},
      .Memo1 = {1, 5, 767, 512},
      .btnClose = {659, 525, 75, 25},
  };
  return design;
}

}  // namespace vanemark
