// The folder chooser's and the help window's design: where each window is
// made, its size, and each control's place and size at the designed font
// (kDesignedFontPixels). Both front ends build the two windows from these
// tables, as they build the main window from MainMenuControls().
#pragma once

namespace vanemark {

// A place and a size in pixels. A control's Left and Top are in its
// window's client area; a window's are on the screen.
struct tBounds {
  int Left;
  int Top;
  int Width;
  int Height;
};

// The folder chooser (TfrmDirectoryDlg), its controls in tab order.
struct tDirectoryDlgDesign {
  tBounds Form;  // Width and Height: the client area, which does not change
  tBounds lstbxDirectory;
  tBounds cmbxDrive;  // Height: the closed box
  tBounds lstbxFile;
  tBounds cmbxFilter;  // Height: the closed box
  tBounds btnAccept;
  tBounds btnCancel;
};

// The help window (TfrmHelp), its controls in tab order.
struct tHelpDesign {
  // Left and Top: where the window is made; it is centred on the screen as
  // it is shown. Width and Height: the window's fixed size as the system
  // counts it, which on Windows includes the frame and under Qt does not
  // (there the window manager adds the frame outside it).
  tBounds Form;
  tBounds Memo1;
  tBounds btnClose;
};

const tDirectoryDlgDesign& DirectoryDlgDesign();
const tHelpDesign& HelpDesign();

}  // namespace vanemark
