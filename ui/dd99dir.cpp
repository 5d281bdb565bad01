/*
 * Lets the user pick a folder in a modal dialog made of a folder list, a drive box, a file list
 * and a filter box. The folder list leads: opening an entry or choosing a drive sets its
 * directory, and its signal then refills the file list and moves the drive box. The filter box
 * changes only which files are shown. ShowDirectoryDialog starts it all and reads the answer from
 * two globals, because the dialog schedules its own deletion when it closes.
 */
#include "ui/dd99dir.h"

#include "ui/controls.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QStorageInfo>

namespace vanemark {

// The dialog now in use, or null. ShowDirectoryDialog makes one when it is null.
TfrmDirectoryDlg* frmDirectoryDlg = nullptr;
// Set to true before each run, and only Accept makes it false, so closing the window or pressing
// Escape counts as cancelling.
bool DialogCancelled = true;

namespace {

// The folder the list showed when Accept was pressed. Kept apart from the
// dialog, which frees itself after closing and may be gone by the time the
// caller reads the answer.
QString gAcceptedFolder;

}  // namespace

// Names and patterns alternate between the bars. The filter index counts the pairs from 0, so 0
// shows all files and 5 the *.plt ones.
const char* const kDirectoryFilter =
    "All Files (*.*)|*.*|Paradox Database Files (*.DB)|*.DB|Executable Files (*.EXE)|*.exe|"
    "CD:SM DEM Files (*.ORT)|*.ort|GlobalMapper Script Files (*.GMS)|*.gms|"
    "OziExplorer Track Files (*.plt)|*.plt";

namespace {

// Each entry keeps its full path here, since its visible text is only an indented name.
constexpr int kPathRole = Qt::UserRole;

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// ---------------------------------------------------------------------------

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  connect(this, &QListWidget::itemActivated, this, &TDirectoryListBox::OpenItem);
  // This first DirectoryChanged comes before anyone can be connected, so the dialog's constructor
  // brings the other boxes up to date itself.
  SetDirectory(QDir::currentPath());
}

void TDirectoryListBox::SetDirectory(const QString& folder) {
  // A relative folder is taken from the current directory, and ".." parts are resolved:
  // "/a/b/../c" becomes "/a/c".
  const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  clear();
  // The chain from the root down to the folder, then its sub-folders.
  QStringList chain;
  // Climbs until cdUp() fails, as it does at the root. "/home/maps" gives "/", "/home" and
  // "/home/maps", indented by 0, 2 and 4 spaces, and its sub-folders get 6.
  for (QDir up(clean);; ) {
    chain.prepend(up.absolutePath());
    if (!up.cdUp()) break;
  }
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const QString& path : chain) {
    // dirName() is empty for a root, so a root shows its whole path.
    const QString name = QDir(path).isRoot() ? Native(path) : QDir(path).dirName();
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(kPathRole, path);
    current = item;
    ++depth;
  }
  const QStringList children =
      QDir(clean).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& child : children) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + child, this);
    item->setData(kPathRole, QDir(clean).filePath(child));
  }
  // The last entry of the chain, the open folder itself, is the current one, so pressing Return at
  // once just reads it again.
  setCurrentItem(current);
  // Stored before the signal, so that a slot asking for the directory gets the new one.
  directory_ = Native(clean);
  emit DirectoryChanged(directory_);
}

void TDirectoryListBox::OpenItem(QListWidgetItem* item) {
  // SetDirectory clears the list and so deletes this item; toString() has made a string of its own
  // by then, which outlives it.
  if (item != nullptr) SetDirectory(item->data(kPathRole).toString());
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OpenItem(currentItem());
    // The key is used up here and doesn't reach the dialog.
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

void TFileListBox::Refill() {
  clear();
  // A mask may be set before there is a folder. An empty path would make QDir list the current
  // directory instead.
  if (directory_.isEmpty()) return;
  QDir dir(directory_);
  // "*.*" means every file here, with an extension or without.
  const QString pattern = mask_ == QLatin1String("*.*") ? QStringLiteral("*") : mask_;
  dir.setNameFilters({pattern});  // QDir matches names without regard to case
  addItems(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}

QStringList TFileListBox::Names() const {
  QStringList names;
  for (int i = 0; i < count(); ++i) names << item(i)->text();
  return names;
}

// ---------------------------------------------------------------------------

TfrmDirectoryDlg::TfrmDirectoryDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDirectoryDlg"));
  setWindowTitle(QStringLiteral("Directory Dialogue"));
  setFont(DesignedFont(11));
  move(190, 107);
  setFixedSize(542, 373);

  lstbxDirectory = new TDirectoryListBox(this);
  lstbxDirectory->setObjectName(QStringLiteral("lstbxDirectory"));
  lstbxDirectory->setGeometry(8, 8, 265, 297);
  cmbxDrive = new QComboBox(this);
  cmbxDrive->setObjectName(QStringLiteral("cmbxDrive"));
  cmbxDrive->setGeometry(8, 313, 265, 19);
  lstbxFile = new TFileListBox(this);
  lstbxFile->setObjectName(QStringLiteral("lstbxFile"));
  lstbxFile->setGeometry(280, 8, 257, 297);
  cmbxFilter = new QComboBox(this);
  cmbxFilter->setObjectName(QStringLiteral("cmbxFilter"));
  cmbxFilter->setGeometry(280, 312, 257, 21);
  btnAccept = new QPushButton(QStringLiteral("&Accept"), this);
  btnAccept->setGeometry(374, 342, 75, 25);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setGeometry(462, 342, 75, 25);
  // Buttons in a dialog are auto-default otherwise, and Return in another control could press one
  // of them.
  for (QPushButton* button : {btnAccept, btnCancel}) button->setAutoDefault(false);
  setTabOrder(lstbxDirectory, cmbxDrive);
  setTabOrder(cmbxDrive, lstbxFile);
  setTabOrder(lstbxFile, cmbxFilter);
  setTabOrder(cmbxFilter, btnAccept);
  setTabOrder(btnAccept, btnCancel);

  const QStringList pairs = QString::fromLatin1(kDirectoryFilter).split(QLatin1Char('|'));
  // Adding the first entry already makes it current, but the filter box's signal is not connected
  // yet, so SelectFilter(0) at the end sets the first mask.
  for (int i = 0; i + 1 < pairs.size(); i += 2) cmbxFilter->addItem(pairs[i], pairs[i + 1]);

  FillDrives();
  connect(lstbxDirectory, &TDirectoryListBox::DirectoryChanged, this, [this](const QString& folder) {
    lstbxFile->SetDirectory(folder);
    ShowDriveOf(folder);
  });
  // activated comes only from the user's choice, not from setCurrentIndex. ShowDriveOf can
  // therefore move this box without sending the folder list back to the drive's root.
  connect(cmbxDrive, &QComboBox::activated, this, [this](int index) {
    lstbxDirectory->SetDirectory(cmbxDrive->itemData(index).toString());
  });
  connect(cmbxFilter, &QComboBox::currentIndexChanged, this, [this](int index) {
    lstbxFile->SetMask(cmbxFilter->itemData(index).toString());
  });
  connect(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

  lstbxFile->SetDirectory(lstbxDirectory->Directory());
  ShowDriveOf(lstbxDirectory->Directory());
  SelectFilter(0);
}

TfrmDirectoryDlg::~TfrmDirectoryDlg() {
  // A newer dialog may be registered by the time this one is deleted, and its pointer must stay.
  if (frmDirectoryDlg == this) frmDirectoryDlg = nullptr;
}

void TfrmDirectoryDlg::FillDrives() {
#ifdef Q_OS_WIN
  for (const QFileInfo& drive : QDir::drives()) cmbxDrive->addItem(Native(drive.absolutePath()), drive.absolutePath());
#else
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    // A volume that isn't ready has no folders to show.
    if (volume.isValid() && volume.isReady()) cmbxDrive->addItem(volume.rootPath(), volume.rootPath());
  }
#endif
}

void TfrmDirectoryDlg::ShowDriveOf(const QString& folder) {
  const QString root = QStorageInfo(folder).rootPath();
  // The entries are keyed by root path: a folder on a volume mounted at "/media/usb" selects that
  // entry. When the root isn't listed, the box stays as it was.
  const int index = cmbxDrive->findData(root);
  if (index >= 0) cmbxDrive->setCurrentIndex(index);
}

void TfrmDirectoryDlg::SelectFilter(int index) {
  cmbxFilter->setCurrentIndex(index);
  // setCurrentIndex sends no signal when the index stays the same, so the mask is also set
  // directly.
  if (index >= 0 && index < cmbxFilter->count()) lstbxFile->SetMask(cmbxFilter->itemData(index).toString());
}

void TfrmDirectoryDlg::btnAcceptClick() {
  // Stored before accept(), which runs done() and so starts the end of the dialog.
  gAcceptedFolder = lstbxDirectory->Directory();
  DialogCancelled = false;
  accept();
}

void TfrmDirectoryDlg::btnCancelClick() {
  DialogCancelled = true;
  reject();
}

// Accept, Cancel and Escape all end here.
void TfrmDirectoryDlg::done(int result) {
  QDialog::done(result);
  // The next call makes a fresh dialog even before this one is gone.
  if (frmDirectoryDlg == this) frmDirectoryDlg = nullptr;
  // Deletion must wait for the event loop, since exec() and the button's click handler are still
  // running inside this object.
  deleteLater();
}

bool ShowDirectoryDialog(int filterIndex, QString& folder) {
  if (frmDirectoryDlg == nullptr) frmDirectoryDlg = new TfrmDirectoryDlg;
  TfrmDirectoryDlg* dialog = frmDirectoryDlg;
  // A folder that is empty or doesn't exist is passed over, and the list stays where it is, in a
  // fresh dialog at the current directory.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog->lstbxDirectory->SetDirectory(folder);
  DialogCancelled = true;
  dialog->SelectFilter(filterIndex);
  dialog->exec();
  // From here on the dialog is not touched, and the caller's folder changes only when the answer
  // is true.
  if (DialogCancelled) return false;
  folder = gAcceptedFolder;
  return true;
}

}  // namespace vanemark
