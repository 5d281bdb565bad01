// The windows' controls as designed: kind, caption, place and size at the
// designed font, and tab order. Both front ends build their windows from
// these tables.
#pragma once

#include <vector>

namespace vanemark {

enum class tControl {
  None,
  RadioGroup1,
  Label1,
  MaskEdit1,
  Label2,
  MaskEdit2,
  Label6,
  spndtArrowHeading,
  Label5,
  spndtLength,
  Label3,
  edtTrackfileDir,
  btnDirLook,
  Label4,
  edtTrackFileName,
  chkbxAutoLoad,
  btnExecute,
};

enum class tControlKind { RadioGroup, Label, MaskEdit, SpinEdit, Edit, Button, CheckBox };

// One control as designed: client coordinates in pixels at the designed
// font, caption ("&" marks the accelerator letter), and its place in the
// tab order (-1: no tab stop).
struct tControlDesign {
  tControl Id;
  tControlKind Kind;
  const char* Name;
  const char* Caption;
  int Left, Top, Width, Height;
  int TabOrder;
};

// Every control of the main window, in tab order, labels beside their box.
const std::vector<tControlDesign>& MainMenuControls();
const tControlDesign& ControlDesign(tControl id);

// The left edge of the boxes: the labels have the room up to it.
constexpr int kBoxesLeft = 151;
// The room across that a label has, from its left edge up to a small gap
// before the boxes, in pixels.
int LabelRoom(tControl label);
// Where the window is made on the screen.
constexpr int kMainMenuLeft = 148;
constexpr int kMainMenuTop = 92;
// The client area of the window, menu bar included, and the font height.
constexpr int kMainMenuWidth = 430;
constexpr int kMainMenuHeight = 358;
constexpr int kDesignedFontPixels = 11;
constexpr int kHelpFontPixels = 13;

}  // namespace vanemark
