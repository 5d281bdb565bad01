// The main window: the arrow's tip in one of three text forms, heading,
// length, folder and file name, and the Create command that writes the
// arrow's track file. What it does on each event is decided by
// TMainMenuLogic (forms/forms.h); the window shows, reads and forwards.
#pragma once

#include <windows.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <vector>

#include "forms/control_design.h"
#include "forms/main_menu_logic.h"
#include "mapapi/ozi_api.h"
#include "winui/controls.h"
#include "winui/window.h"

namespace vanemark::winui {

class TfrmMainMenu : public TWindow {
 public:
  // Builds the window, hidden, with its controls and menu; FormCreate runs
  // the start sequence.
  TfrmMainMenu(OziApi& ozi, std::filesystem::path programFolder);
  ~TfrmMainMenu() override;

  // The keys that work anywhere in the window: F1 for help.
  HACCEL Accelerators() const { return accelerators_; }

  // Controls, named as the program always named them.
  HWND RadioGroup1 = nullptr;
  HWND RadioItems[3] = {};
  HWND Label1 = nullptr;
  std::unique_ptr<TMaskEdit> MaskEdit1;
  HWND Label2 = nullptr;
  std::unique_ptr<TMaskEdit> MaskEdit2;
  HWND Label6 = nullptr;
  std::unique_ptr<TSpinEdit> spndtArrowHeading;
  HWND Label5 = nullptr;
  std::unique_ptr<TSpinEdit> spndtLength;
  HWND Label3 = nullptr;
  std::unique_ptr<TEdit> edtTrackfileDir;
  HWND btnDirLook = nullptr;
  HWND Label4 = nullptr;
  std::unique_ptr<TEdit> edtTrackFileName;
  HWND chkbxAutoLoad = nullptr;
  HWND btnExecute = nullptr;
  HMENU MainMenu1 = nullptr;
  HMENU File1 = nullptr;

  // Event handlers.
  void FormCreate();
  // The close sequence; runs once, however often the window is closed.
  void FormClose();
  void RadioGroup1Click();
  void MaskEdit1Enter();
  void MaskEdit1Exit();
  void MaskEdit2Exit();
  void spndtArrowHeadingExit();
  void spndtLengthExit();
  void edtTrackfileDirExit();
  void edtTrackFileNameExit();
  void chkbxAutoLoadClick();
  void btnDirLookClick();
  void btnExecuteClick();
  void Help1Click();
  void PrinterSetup1Click();
  void Exit1Click();

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void BuildMenu();
  void BuildControls();
  // A control of the table at its designed place, with its caption.
  HWND Place(tControl id, const wchar_t* className, DWORD style, DWORD exStyle = 0);
  HWND AddLabel(tControl id);
  std::unique_ptr<TSpinEdit> AddSpinEdit(tControl id, int32_t minimum, int32_t maximum);
  void FitLabels();
  void FitPositionBoxes();

  // Index of the selected text form: 0 DD, 1 DMM, 2 DMS, -1 none.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The control of the window that `id` names, and back.
  HWND Control(tControl id) const;
  tControl ControlOf(HWND window) const;
  // The controls as they read now.
  tFormState State() const;
  // Shows what the unit answered: boxes, beep, messages, focus.
  void Show(const tReply& reply);
  void ShowBoxes(const tPositionBoxes& boxes);
  void ShowMessage(const tMessage& message);
  // The focus came into a position box; not when a refused box takes it back.
  void PositionBoxEntered(TMaskEdit& box);
  void PositionBoxLeft(TMaskEdit& box, tControl id);
  void ShowPendingReply();
  void Command(int id, int code, HWND control);

  TMainMenuLogic logic_;
  HFONT font_ = nullptr;
  std::vector<HFONT> smallerFonts_;
  HACCEL accelerators_ = nullptr;
  // Replies of position boxes that were left, shown once the focus has
  // arrived where it was going.
  struct tPending {
    tReply Reply;
    tControl Box;
  };
  std::deque<tPending> pending_;
  // The printer setup dialog's choice, kept for the next time it is shown.
  HGLOBAL devMode_ = nullptr;
  HGLOBAL devNames_ = nullptr;
  bool closed_ = false;
};

}  // namespace vanemark::winui
