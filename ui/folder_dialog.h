// The folder chooser: a folder list, a drive box, and for orientation a
// list of the files in the folder that match a filter.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QString>
#include <QStringList>

class QPushButton;

namespace vanemark {

// The current folder with its parents above it and its sub-folders below,
// indented by depth. Double-click or Enter opens the highlighted folder.
class TDirectoryListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TDirectoryListBox(QWidget* parent = nullptr);
  QString Directory() const { return directory_; }  // no trailing separator, but for a root
  void SetDirectory(const QString& folder);

 signals:
  void DirectoryChanged(const QString& folder);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void OpenItem(QListWidgetItem* item);
  QString directory_;
};

// The files of one folder whose names match a pattern such as "*.plt",
// as MatchesFilter matches them.
class TFileListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit TFileListBox(QWidget* parent = nullptr) : QListWidget(parent) {}
  void SetDirectory(const QString& folder);
  void SetMask(const QString& pattern);
  QStringList Names() const;

 private:
  void Refill();
  QString directory_;
  QString mask_ = QStringLiteral("*.*");
};

class TfrmDirectoryDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmDirectoryDlg(QWidget* parent = nullptr);
  ~TfrmDirectoryDlg() override;

  TDirectoryListBox* lstbxDirectory;
  QComboBox* cmbxDrive;
  TFileListBox* lstbxFile;
  QComboBox* cmbxFilter;
  QPushButton* btnAccept;
  QPushButton* btnCancel;

  // Selects filter entry `index` and applies it to the file list at once.
  void SelectFilter(int index);

  void btnAcceptClick();
  void btnCancelClick();

 protected:
  // Every way of closing frees the dialog once control is back in the
  // event loop.
  void done(int result) override;

 private:
  void FillDrives();
  void ShowDriveOf(const QString& folder);

 public:
  // Lists the shown folder again, as it is now.
  void Refresh();
};

// The dialog that exists, or null; cleared when it is destroyed.
extern TfrmDirectoryDlg* frmDirectoryDlg;
// True when the last dialog ended without Accept.
extern bool DialogCancelled;

// A mounted volume the drive box offers besides the root and the home
// folder: a disk or removable medium mounted where users' volumes go
// (/media, /run/media, /mnt), not a system or sandbox mount.
bool IsUserVolume(const QString& root, const QByteArray& device);

// Shows the chooser, starting from `folder` when it names a folder, with
// filter entry `filterIndex` applied. On Accept puts the chosen folder in
// `folder` and gives true; otherwise leaves `folder` as it was and gives
// false.
bool ShowDirectoryDialog(int filterIndex, QString& folder);

}  // namespace vanemark
