// The main window: the arrow's tip in one of three text forms, heading,
// length, folder and file name, and the Create command that writes the
// arrow's track file.
#pragma once

#include <QMainWindow>
#include <filesystem>
#include <memory>

#include "geo/ds02geo.h"
#include "mapapi/ds04api.h"
#include "settings/settings.h"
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
  std::filesystem::path ProgramFolder;  // where the settings file lives
};

class TfrmMainMenu : public QMainWindow {
  Q_OBJECT
 public:
  explicit TfrmMainMenu(const MainMenuServices& services, QWidget* parent = nullptr);
  ~TfrmMainMenu() override;

  // The state the window holds for the whole run.
  const tPosition& TipPosition() const { return tip_; }
  tConfig Config;
  bool OziFound = false;

  // Index of the selected text form: 0 DD, 1 DMM, 2 DMS, -1 none.
  int ItemIndex() const;
  void SetItemIndex(int index);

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

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ShowPosition();
  // Reads a position box with the reader of the selected form into `into`;
  // a text that is no number is shown in an error box and `into` is kept.
  void ReadPositionBox(const TMaskEdit& box, long double& into);
  void ShowErrorLater(const QString& text);
  void ReportSettingsError(const std::string& message);

  OziApi& ozi_;
  Messages& messages_;
  std::filesystem::path programFolder_;
  QButtonGroup* radioButtons_;
  std::unique_ptr<QPrinter> printer_;  // for the printer setup dialog only
  tPosition tip_;
  uint64_t takenClicks_ = 0;  // the count of the last map click taken
  bool closed_ = false;
};

// The settings texts and paths as the window shows them, and back.
QString FromSystemText(const std::string& bytes);
std::string ToSystemText(const QString& text);

}  // namespace vanemark
