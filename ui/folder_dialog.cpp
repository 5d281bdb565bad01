/*
 * Lets the user pick a folder, with the files in it shown for orientation. TDirectoryListBox is
 * the centre: each change of folder goes through its SetDirectory, whose signal makes the dialog
 * refill the file list and adjust the drive box. ShowDirectoryDialog prepares the dialog, runs it
 * modally and reads the answer from two globals, DialogCancelled and gAcceptedFolder, because the
 * dialog deletes itself once closed.
 */
#include "ui/folder_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QStorageInfo>

#include "forms/control_design.h"
#include "forms/dialog_design.h"
#include "forms/window_texts.h"
#include "geo/edit_mask.h"
#include "ui/controls.h"

namespace vanemark {

TfrmDirectoryDlg* frmDirectoryDlg = nullptr;
// Only Accept turns this false. ShowDirectoryDialog sets it to true before each run, so Escape and
// the window frame count as cancelling too.
bool DialogCancelled = true;

namespace {

// The folder the list showed when Accept was pressed. Kept apart from the
// dialog, which frees itself after closing and may be gone by the time the
// caller reads the answer.
QString gAcceptedFolder;

}  // namespace

namespace {

// Holds an entry's full path; its visible text is only the indented last part.
constexpr int kPathRole = Qt::UserRole;

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// Looked up on the first call and then shared. Being local to the function, the icon is not
// created before the application object exists.
const QIcon& FolderIcon() {
  static const QIcon icon = QFileIconProvider().icon(QFileIconProvider::Folder);
  return icon;
}

}  // namespace

// ---------------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemActivated, this, &TDirectoryListBox::OpenItem);
  // Nothing can be connected to DirectoryChanged yet, so the owner has to fetch this first folder
  // itself.
  SetDirectory(QDir::currentPath());
}

void TDirectoryListBox::SetDirectory(const QString& folder) {
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  clear();
  // The chain from the root down to the folder, then its sub-folders.
  QStringList chain;
  // Climbs until cdUp fails at the root, prepending each step. "/srv/maps" gives "/", "/srv" and
  // "/srv/maps", indented by 0, 2 and 4 blanks; the sub-folders then follow at 6.
  for (QDir up(clean);;) {
    chain.prepend(up.absolutePath());
    if (!up.cdUp()) break;
  }
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const QString& path : chain) {
    // A root has no last part to show, so its whole path serves as the name.
    const QString name = QDir(path).isRoot() ? Native(path) : QDir(path).dirName();
    auto* item = new QListWidgetItem(FolderIcon(), QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(kPathRole, path);
    current = item;
    ++depth;
  }
  const QStringList children =
      QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& child : children) {
    auto* item = new QListWidgetItem(FolderIcon(), QString(depth * 2, QLatin1Char(' ')) + child, this);
    item->setData(kPathRole, QDir(clean).filePath(child));
  }
  // Selects the folder itself, the last of the chain, so Enter right away lists it afresh.
  // directory_ is set before the signal goes out, so receivers find the new value in place.
  setCurrentItem(current);
  directory_ = Native(clean);
  emit DirectoryChanged(directory_);
}

// toString makes a copy of the path, which is needed because SetDirectory clears the list and
// deletes this very item.
void TDirectoryListBox::OpenItem(QListWidgetItem* item) {
  if (item != nullptr) SetDirectory(item->data(kPathRole).toString());
}

// Enter is taken here and accepted, so that it opens the folder and does not travel on to the
// dialog.
void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OpenItem(currentItem());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

void TFileListBox::SetDirectory(const QString& folder) {
  directory_ = folder;
  Refill();
}

void TFileListBox::SetMask(const QString& pattern) {
  mask_ = pattern;
  Refill();
}

// Runs after a change of folder or of mask, so the two can be set in either order. With no folder
// set the list stays empty.
void TFileListBox::Refill() {
  clear();
  if (directory_.isEmpty()) return;
  const std::string pattern = mask_.toStdString();
  for (const QString& name :
       QDir(directory_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
    if (MatchesFilter(name.toStdString(), pattern)) addItem(name);
  }
}

QStringList TFileListBox::Names() const {
  QStringList names;
  for (int i = 0; i < count(); ++i) names << item(i)->text();
  return names;
}

// ---------------------------------------------------------------------------

TfrmDirectoryDlg::TfrmDirectoryDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDirectoryDlg"));
  setWindowTitle(QString::fromLatin1(kDirectoryCaption));
  setFont(DesignedFont(kDesignedFontPixels));
  const tDirectoryDlgDesign& design = DirectoryDlgDesign();
  move(design.Form.Left, design.Form.Top);
  setFixedSize(design.Form.Width, design.Form.Height);

  lstbxDirectory = new TDirectoryListBox(this);
  lstbxDirectory->setObjectName(QStringLiteral("lstbxDirectory"));
  SetBounds(lstbxDirectory, design.lstbxDirectory);
  cmbxDrive = new QComboBox(this);
  cmbxDrive->setObjectName(QStringLiteral("cmbxDrive"));
  SetBounds(cmbxDrive, design.cmbxDrive);
  lstbxFile = new TFileListBox(this);
  lstbxFile->setObjectName(QStringLiteral("lstbxFile"));
  SetBounds(lstbxFile, design.lstbxFile);
  cmbxFilter = new QComboBox(this);
  cmbxFilter->setObjectName(QStringLiteral("cmbxFilter"));
  SetBounds(cmbxFilter, design.cmbxFilter);
  btnAccept = new QPushButton(QString::fromLatin1(kAcceptButton), this);
  SetBounds(btnAccept, design.btnAccept);
  btnCancel = new QPushButton(QString::fromLatin1(kCancelButton), this);
  SetBounds(btnCancel, design.btnCancel);
  // Keeps Enter in another control from pressing either button.
  for (QPushButton* button : {btnAccept, btnCancel}) button->setAutoDefault(false);
  setTabOrder(lstbxDirectory, cmbxDrive);
  setTabOrder(cmbxDrive, lstbxFile);
  setTabOrder(lstbxFile, cmbxFilter);
  setTabOrder(cmbxFilter, btnAccept);
  setTabOrder(btnAccept, btnCancel);

  // The pattern travels as the item's data. This loop runs before the combo box is connected, so
  // the first item becoming current sets no mask; SelectFilter does that at the end.
  for (const tFileFilter& filter : DirectoryFilters()) {
    cmbxFilter->addItem(QString::fromLatin1(filter.Text), QString::fromLatin1(filter.Pattern));
  }

  FillDrives();
  connect(lstbxDirectory, &TDirectoryListBox::DirectoryChanged, this, [this](const QString& folder) {
    lstbxFile->SetDirectory(folder);
    ShowDriveOf(folder);
  });
  // activated fires only for a choice by the user. With currentIndexChanged, ShowDriveOf would set
  // off this handler and throw the user from a sub-folder back to the root of its drive.
  connect(cmbxDrive, &QComboBox::activated, this,
          [this](int index) { lstbxDirectory->SetDirectory(cmbxDrive->itemData(index).toString()); });
  connect(cmbxFilter, &QComboBox::currentIndexChanged, this,
          [this](int index) { lstbxFile->SetMask(cmbxFilter->itemData(index).toString()); });
  connect(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

  // Makes up for the signal missed while the list was being constructed.
  lstbxFile->SetDirectory(lstbxDirectory->Directory());
  ShowDriveOf(lstbxDirectory->Directory());
  SelectFilter(0);
}

TfrmDirectoryDlg::~TfrmDirectoryDlg() {
  if (frmDirectoryDlg == this) frmDirectoryDlg = nullptr;
}

// The places a user keeps files: on Windows the drives; elsewhere the root,
// the home folder and the volumes mounted for the user (removable media and
// the like), not the system's own mounts.
void TfrmDirectoryDlg::FillDrives() {
#ifdef Q_OS_WIN
  for (const QFileInfo& drive : QDir::drives())
    cmbxDrive->addItem(Native(drive.absolutePath()), drive.absolutePath());
#else
  cmbxDrive->addItem(QStringLiteral("/"), QStringLiteral("/"));
  cmbxDrive->addItem(QDir::homePath(), QDir::homePath());
  QStringList volumes;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && volume.isReady() && IsUserVolume(volume.rootPath(), volume.device())) {
      volumes << volume.rootPath();
    }
  }
  // Sorted because the system reports volumes in an order of its own; root and home stay in front.
  volumes.sort();
  for (const QString& root : volumes) cmbxDrive->addItem(root, root);
#endif
}

// Both conditions must hold: "/media/usb" on "/dev/sdb1" is listed, while "/boot" on "/dev/sda1"
// and a network share under "/mnt/" are not.
bool IsUserVolume(const QString& root, const QByteArray& device) {
  const bool userPlace = root.startsWith(QLatin1String("/media/")) ||
                         root.startsWith(QLatin1String("/run/media/")) ||
                         root.startsWith(QLatin1String("/mnt/"));
  return userPlace && device.startsWith("/dev/");
}

// The drive box shows the place that holds `folder`, the closest one.
void TfrmDirectoryDlg::ShowDriveOf(const QString& folder) {
  const QString path = QDir::fromNativeSeparators(folder);
  int best = -1;
  qsizetype bestLength = -1;
  for (int i = 0; i < cmbxDrive->count(); ++i) {
    QString root = QDir::fromNativeSeparators(cmbxDrive->itemData(i).toString());
    // With a slash at the end of both sides, "/media/usb" does not claim "/media/usb2". For
    // "/media/usb/maps" the root matches with length 1 and "/media/usb/" with 11, so the longer
    // one wins.
    if (!root.endsWith(QLatin1Char('/'))) root += QLatin1Char('/');
    const bool holds = (path + QLatin1Char('/')).startsWith(root, Qt::CaseInsensitive);
    if (holds && root.size() > bestLength) {
      best = i;
      bestLength = root.size();
    }
  }
  if (best >= 0) cmbxDrive->setCurrentIndex(best);
}

// Setting the same folder again rereads the disk and, through the signal, refreshes the files and
// the drive box as well.
void TfrmDirectoryDlg::Refresh() { lstbxDirectory->SetDirectory(lstbxDirectory->Directory()); }

void TfrmDirectoryDlg::SelectFilter(int index) {
  cmbxFilter->setCurrentIndex(index);
  // The mask is set directly because choosing the index that is already current sends no signal.
  if (index >= 0 && index < cmbxFilter->count()) lstbxFile->SetMask(cmbxFilter->itemData(index).toString());
}

void TfrmDirectoryDlg::btnAcceptClick() {
  // The answer is stored before accept(), which leads to done and the deletion of the dialog.
  gAcceptedFolder = lstbxDirectory->Directory();
  DialogCancelled = false;
  accept();
}

void TfrmDirectoryDlg::btnCancelClick() {
  DialogCancelled = true;
  reject();
}

void TfrmDirectoryDlg::done(int result) {
  QDialog::done(result);
  // The next call makes a fresh dialog even before this one is gone.
  if (frmDirectoryDlg == this) frmDirectoryDlg = nullptr;
  // Deferred because exec() is still running on this object.
  deleteLater();
}

bool ShowDirectoryDialog(int filterIndex, QString& folder) {
  if (frmDirectoryDlg == nullptr) frmDirectoryDlg = new TfrmDirectoryDlg;
  TfrmDirectoryDlg* dialog = frmDirectoryDlg;
  // The dialog may have been made long before: list the folder as it is now.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
    dialog->lstbxDirectory->SetDirectory(folder);
  } else {
    // Without a usable starting folder the dialog stays where it is and only rereads the disk.
    dialog->Refresh();
  }
  DialogCancelled = true;
  dialog->SelectFilter(filterIndex);
  dialog->exec();
  if (DialogCancelled) return false;
  // The caller's folder is written only here, so it keeps its value after a cancel.
  folder = gAcceptedFolder;
  return true;
}

}  // namespace vanemark
