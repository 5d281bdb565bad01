/*
 * Holds the main window's controls as one table, built on the first call and shared by every
 * caller after it. ControlDesign finds a row by its Id, and LabelRoom works from the row it
 * returns. The table is const and static, so references into it stay valid after the call.
 */
#include "forms/control_design.h"

#include <algorithm>

namespace vanemark {

const std::vector<tControlDesign>& MainMenuControls() {
  using K = tControlKind;
  using C = tControl;
  static const std::vector<tControlDesign> controls = {
      {C::RadioGroup1, K::RadioGroup, "RadioGroup1", "Lat/Lon Format", 11, 4, 142, 94, 0},
      {C::Label1, K::Label, "Label1", "Latitude", 8, 111, 38, 13, -1},
      {C::MaskEdit1, K::MaskEdit, "MaskEdit1", "", 151, 107, 100, 21, 1},
      {C::Label2, K::Label, "Label2", "Longitude", 8, 140, 47, 13, -1},
      {C::MaskEdit2, K::MaskEdit, "MaskEdit2", "", 151, 136, 100, 21, 2},
      {C::Label6, K::Label, "Label6", "Arrow direction to point", 8, 169, 108, 13, -1},
      {C::spndtArrowHeading, K::SpinEdit, "spndtArrowHeading", "", 151, 165, 58, 22, 3},
      {C::Label5, K::Label, "Label5", "Arrow length (m)", 8, 196, 76, 13, -1},
      {C::spndtLength, K::SpinEdit, "spndtLength", "", 151, 195, 121, 22, 4},
      {C::Label3, K::Label, "Label3", "Directory to place TrackFile", 8, 228, 130, 13, -1},
      {C::edtTrackfileDir, K::Edit, "edtTrackfileDir", "", 151, 224, 233, 21, 5},
      {C::btnDirLook, K::Button, "btnDirLook", "...", 391, 221, 23, 23, 6},
      {C::Label4, K::Label, "Label4", "TrackFile Name", 8, 257, 75, 13, -1},
      {C::edtTrackFileName, K::Edit, "edtTrackFileName", "", 151, 253, 121, 21, 7},
      {C::chkbxAutoLoad, K::CheckBox, "chkbxAutoLoad", "Load Trackfile in Ozi", 8, 285, 156, 17, 8},
      {C::btnExecute, K::Button, "btnExecute", "&Create", 345, 282, 75, 25, 9},
  };
  return controls;
}

const tControlDesign& ControlDesign(tControl id) {
  const auto& controls = MainMenuControls();
  // The first match wins, so each Id may stand in one row only.
  const auto found =
      std::find_if(controls.begin(), controls.end(), [id](const tControlDesign& c) { return c.Id == id; });
  // An id without a row, such as None, gets the first row, RadioGroup1, so the reference always
  // points at a real entry.
  return found != controls.end() ? *found : controls.front();
}

// Label1 starts at 8, so 151 - 8 - 2 leaves it 141 pixels.
int LabelRoom(tControl label) { return kBoxesLeft - ControlDesign(label).Left - 2; }

}  // namespace vanemark
