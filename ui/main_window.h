// The main window: the arrow's tip in one of three text forms, heading,
// length, folder and file name, and the Create command that writes the
// arrow's track file. What it does on each event is decided by
// TMainMenuLogic (forms/forms.h); the window shows, reads and forwards.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>

#include "forms/control_design.h"
#include "forms/main_menu_logic.h"
#include "mapapi/ozi_api.h"
#include "ui/controls.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPageSetupDialog;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace vanemark {

class Messages;

// Everything the window needs from outside, so tests can give their own.
struct MainMenuServices {
  OziApi& Ozi;
  Messages& Msg;
  std::filesystem::path ProgramFolder;  // the program's folder; see SettingsPath
  // The desktop's default programs as the map program, in place of
  // OziExplorer (see TMainMenuLogic): what the Linux program gives.
  DesktopOpener* Desktop = nullptr;
};

class TfrmMainMenu : public QMainWindow {
  Q_OBJECT
  // First of all members: Config below refers into it.
  TMainMenuLogic logic_;

 public:
  // Builds the window and its controls; FormCreate runs the start sequence
  // once the caller has the message boxes' parent in place.
  explicit TfrmMainMenu(const MainMenuServices& services, QWidget* parent = nullptr);
  ~TfrmMainMenu() override;

  // The state the window's unit holds for the whole run.
  const TMainMenuLogic& Logic() const { return logic_; }
  const tPosition& TipPosition() const { return logic_.Tip(); }
  bool OziFound() const { return logic_.OziFound(); }
  tConfig& Config;

  // Index of the selected text form: 0 DD, 1 DMM, 2 DMS, -1 none.
  int ItemIndex() const;

  // Controls, named as the program always named them.
  QGroupBox* RadioGroup1;
  QRadioButton* RadioItems[3];
  QLabel* Label1;
  TMaskEdit* MaskEdit1;
  QLabel* Label2;
  TMaskEdit* MaskEdit2;
  QLabel* Label6;
  TSpinEdit* spndtArrowHeading;
  QLabel* Label5;
  TSpinEdit* spndtLength;
  QLabel* Label3;
  TEdit* edtTrackfileDir;
  QPushButton* btnDirLook;
  QLabel* Label4;
  TEdit* edtTrackFileName;
  QCheckBox* chkbxAutoLoad;
  QPushButton* btnExecute;
  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* PrinterSetup1;
  QAction* N1;
  QAction* Exit1;
  QAction* Help1;
  QPageSetupDialog* PrinterSetupDialog1 = nullptr;  // made when first asked for

  // Event handlers.
  void FormCreate();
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

  // The control of the window that `id` names.
  QWidget* Control(tControl id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void FitLabels();
  void FitPositionBoxes();
  void SetItemIndex(int index);
  // The controls as they read now.
  tFormState State() const;
  // Shows what the unit answered: boxes, beep, messages, focus.
  void Show(const tReply& reply);
  void ShowBoxes(const tPositionBoxes& boxes);
  void ShowMessage(const tMessage& message);
  // The focus came into a position box; not when a refused box takes it back.
  void PositionBoxEntered(TMaskEdit* box);
  void PositionBoxLeft(TMaskEdit* box, tControl id);

  Messages& messages_;
  QButtonGroup* radioButtons_;
  std::unique_ptr<QPrinter> printer_;  // for the printer setup dialog only
  bool closed_ = false;
};

}  // namespace vanemark
