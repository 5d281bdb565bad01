/*
 * Drives the folder dialog, the help window and the message box as a user would, and follows a
 * chosen folder through the main window to the saved file. The calls that open a dialog block in
 * its event loop, so a test first arms a callback with WhenShown and then makes the call. The
 * callback clicks, reads values into locals and closes the dialog, and the checks after the call
 * look at those locals. Closed windows are freed by posted delete events, which the tests flush by
 * hand.
 */
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <type_traits>

#include "fake_ozi.h"
#include "forms/window_texts.h"
#include "geo/edit_mask.h"
#include "recording_messages.h"
#include "support/samples.h"
#include "ui/folder_dialog.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/messages.h"

using namespace vanemark;

namespace {

// Runs `act` on the modal dialog once it is up, from inside its event loop.
// Should a check in `act` fail and return early, the dialog is closed all
// the same so that the test ends.
template <typename Dialog>
void WhenShown(Dialog*& reference, std::type_identity_t<std::function<void(Dialog&)>> act) {
  // Polls because the dialog does not exist yet when this is called; the pointer is taken by
  // reference so that its later value is seen. std::type_identity_t keeps the callback out of
  // template deduction, so Dialog comes from the pointer alone and a plain lambda can be passed.
  auto* poll = new QTimer;
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, [poll, &reference, act] {
    if (reference == nullptr || !reference->isVisible()) return;
    // Stopped before the callback runs, because callbacks may spin the event loop themselves and
    // another tick would start the callback a second time. The timer is deleted later, as this
    // code runs inside its own signal.
    poll->stop();
    poll->deleteLater();
    // The callback usually closes the dialog, which may reset the global or free the object, so
    // the check afterwards goes through a QPointer, which turns null on destruction.
    QPointer<Dialog> dialog = reference;
    act(*dialog);
    if (dialog && dialog->isVisible()) dialog->reject();
  });
  poll->start();
}

// Opening for writing creates an empty file, and the destructor closes it. A failed QVERIFY
// returns from this helper only; the calling test runs on, though it is marked as failed.
void Touch(const QString& path) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
}

}  // namespace

// Qt Test runs the private slots as tests in the order declared, calls cleanup after each test or
// data row, and uses a slot ending in _data to fill the table for the test of the same name.
class TestDialogs : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    // Let closed windows free themselves before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // WhenShown takes a non-null, visible global for the dialog it waits for, so both pointers
    // must be null again before another test starts.
    QCOMPARE(frmDirectoryDlg, nullptr);
    QCOMPARE(frmHelp, nullptr);
  }

  void acceptReturnsTheShownFolder() {
    QTemporaryDir dir;
    const QString start = QDir::toNativeSeparators(dir.path());
    QString folder = start;
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
      QCOMPARE(d.windowTitle(), QStringLiteral("Directory Dialogue"));
      QCOMPARE(d.lstbxDirectory->Directory(), start);
      QCOMPARE(d.cmbxFilter->currentIndex(), 5);
      QTest::mouseClick(d.btnAccept, Qt::LeftButton);
    });
    QVERIFY(ShowDirectoryDialog(5, folder));
    QCOMPARE(folder, start);
  }

  void openingASubfolderAndAccepting() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("tracks"));
    QString folder = dir.path();
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
      // Matches the end of the item text because entries may be indented in front of the name.
      const auto found = d.lstbxDirectory->findItems("tracks", Qt::MatchEndsWith);
      QCOMPARE(found.size(), 1);
      d.lstbxDirectory->setCurrentItem(found[0]);
      QTest::keyClick(d.lstbxDirectory, Qt::Key_Return);  // opens it
      d.activateWindow();
      // A keyboard shortcut reaches its button only in the active window, so the key press has to
      // wait for activation.
      QVERIFY(QTest::qWaitForWindowActive(&d));
      QPointer<TfrmDirectoryDlg> guard = &d;
      QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);  // &Accept
      // A shortcut presses the button with a short animation, so the dialog closes a moment later.
      // Without the wait, WhenShown would find it still visible and reject it.
      QTRY_VERIFY(!guard || !guard->isVisible());
    });
    QVERIFY(ShowDirectoryDialog(5, folder));
    QCOMPARE(folder, QDir::toNativeSeparators(dir.path() + "/tracks"));
  }

  void cancelAndCloseBoxLeaveTheTextAlone_data() {
    QTest::addColumn<QString>("folder");
    // The column names and types must match the QFETCH lines of the test below.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("missing folder, Cancel") << "/no/such/folder" << false;
    QTest::newRow("empty text, Cancel") << "" << false;
    QTest::newRow("missing folder, close box") << "/no/such/folder" << true;
  }

  void cancelAndCloseBoxLeaveTheTextAlone() {
    QFETCH(QString, folder);
    QFETCH(bool, closeBox);
    const QString before = folder;
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
      if (closeBox) {
        d.close();
      } else {
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
      }
    });
    // The folder goes in by reference, hence the copy in before. Both ways out must return false,
    // set DialogCancelled and leave even an empty or missing path as it was.
    QVERIFY(!ShowDirectoryDialog(5, folder));
    QCOMPARE(folder, before);
    QVERIFY(DialogCancelled);
  }

  void trackFilterMatchesWithoutRegardToCase() {
    QTemporaryDir dir;
    // B.PLT must pass the track filter despite its capitals, and d.plt.bak must not, since .plt is
    // not at its end.
    for (const char* name : {"a.plt", "B.PLT", "c.txt", "d.plt.bak"}) Touch(dir.filePath(name));
    QString folder = dir.path();
    QStringList shownTrack, shownAll, filters;
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
      shownTrack = d.lstbxFile->Names();
      for (int i = 0; i < d.cmbxFilter->count(); ++i) filters << d.cmbxFilter->itemText(i);
      d.cmbxFilter->setCurrentIndex(0);
      shownAll = d.lstbxFile->Names();
      d.btnCancelClick();
    });
    ShowDirectoryDialog(5, folder);
    QCOMPARE(shownTrack, (QStringList{"a.plt", "B.PLT"}));
    QCOMPARE(shownAll, (QStringList{"a.plt", "B.PLT", "c.txt", "d.plt.bak"}));
    // The order matters: the number given to ShowDirectoryDialog is an index into this list, so 5
    // selects the track files and 0 shows all files.
    QCOMPARE(filters, (QStringList{"All Files (*.*)", "Paradox Database Files (*.DB)",
                                   "Executable Files (*.EXE)", "CD:SM DEM Files (*.ORT)",
                                   "GlobalMapper Script Files (*.GMS)", "OziExplorer Track Files (*.plt)"}));
  }

  // Repeated so that the second and third calls start after a dialog has been freed. They work
  // only if the global was reset and a new dialog made.
  void everyCallGetsAFreshDialog() {
    QPointer<TfrmDirectoryDlg> first;
    for (int call = 0; call < 3; ++call) {
      QString folder;
      QPointer<TfrmDirectoryDlg> shown;
      WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
        shown = &d;
        d.btnCancelClick();
      });
      ShowDirectoryDialog(5, folder);
      QVERIFY(!shown.isNull());  // alive when the call returns
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(shown.isNull());  // freed once back in the event loop
      QCOMPARE(frmDirectoryDlg, nullptr);
    }
  }

  void acceptThenCreateWritesIntoTheChosenFolder() {
    // The folders, the fake and the message recorder are declared before the window, so they are
    // destroyed after it.
    QTemporaryDir program;
    QTemporaryDir target;
    FakeOziApi ozi;
    RecordingMessages messages;
    TfrmMainMenu window(MainMenuServices{ozi, messages, program.path().toStdString()});
    window.FormCreate();
    window.spndtLength->SetValue(500);
    window.edtTrackFileName->setText("chosen.plt");
    // Setting a text from code moves no focus, so the exit handlers are called by hand, and the
    // mask box is marked modified as if the user had typed in it.
    window.edtTrackFileNameExit();
    window.MaskEdit1->SetText("10.00000\xB0 N");
    window.MaskEdit1->setModified(true);
    window.MaskEdit1Exit();
    window.edtTrackfileDir->setText(target.path());
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) { d.btnAcceptClick(); });
    window.btnDirLookClick();
    QCOMPARE(window.edtTrackfileDir->text(), QDir::toNativeSeparators(target.path()));
    // Accepting must update both the edit box and the configuration, and the file must then appear
    // in the target folder, not in the program folder.
    QCOMPARE(window.Config.TrackDir, QDir::toNativeSeparators(target.path()).toStdString());
    window.btnExecuteClick();
    QVERIFY(QFile::exists(target.filePath("chosen.plt")));
    QVERIFY2(messages.shown.last().startsWith("info: Your arrow has been saved as"),
             qPrintable(messages.shown.last()));
  }

  void helpShowsItsTextReadOnly() {
    QStringList lines;
    // Latin-1 turns each byte of a help line into one character, so a byte above 0x7F is not taken
    // for part of a UTF-8 sequence.
    for (const std::string& line : HelpLines()) lines << QString::fromLatin1(line);
    for (int opening = 0; opening < 2; ++opening) {
      QPointer<TfrmHelp> shown;
      // Copied out while the window is open, because after ShowHelp returns it is only waiting to
      // be deleted.
      QString text;
      bool readOnly = false;
      QSize size;
      WhenShown(frmHelp, [&](TfrmHelp& h) {
        shown = &h;
        text = h.Memo1->toPlainText();
        readOnly = h.Memo1->isReadOnly();
        size = h.size();
        QTest::keyClicks(h.Memo1, "typed");
        QCOMPARE(h.Memo1->toPlainText(), text);
        QCOMPARE(h.windowTitle(), QStringLiteral("Halocast Help"));
        QTest::mouseClick(h.btnClose, Qt::LeftButton);
      });
      ShowHelp();
      QCOMPARE(text, lines.join('\n'));
      QVERIFY(readOnly);
      QCOMPARE(size, QSize(780, 580));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QVERIFY(shown.isNull());
    }
  }

  // Each line of the help reads as one line, and all of them are in the
  // first view: nothing to scroll either way.
  void helpShowsEveryLineWhole() {
    bool noWrap = false;
    // Starting at -1 makes the checks for 0 fail if the callback never got to read the scroll
    // bars.
    int across = -1, down = -1;
    WhenShown(frmHelp, [&](TfrmHelp& h) {
      // Lets pending layout events finish first, as the scroll bar ranges depend on the final
      // size. A maximum of 0 means there is nothing to scroll.
      QCoreApplication::processEvents();
      noWrap = h.Memo1->lineWrapMode() == QPlainTextEdit::NoWrap;
      across = h.Memo1->horizontalScrollBar()->maximum();
      down = h.Memo1->verticalScrollBar()->maximum();
      h.btnCloseClick();
    });
    ShowHelp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(noWrap);
    QCOMPARE(across, 0);
    QCOMPARE(down, 0);
  }

  // The chooser was made when the program started; a folder made since is
  // listed all the same.
  void chooserListsTheFolderAsItIsNow() {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Made by hand while the temporary folder is current and still empty, so a listing kept from
    // this moment would lack both names checked below.
    frmDirectoryDlg = new TfrmDirectoryDlg;
    QVERIFY(QDir(dir.path()).mkdir("made-later"));
    Touch(dir.filePath("later.plt"));
    QStringList folders, files;
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
      for (int i = 0; i < d.lstbxDirectory->count(); ++i)
        folders << d.lstbxDirectory->item(i)->text().trimmed();
      files = d.lstbxFile->Names();
      d.btnCancelClick();
    });
    // Left empty, so the dialog is expected to show the current folder.
    QString folder;
    ShowDirectoryDialog(5, folder);
    // Restored before the checks, because a failing check returns at once and would leave later
    // tests in a folder that has been removed.
    QDir::setCurrent(before);
    QVERIFY2(folders.contains("made-later"), qPrintable(folders.join(',')));
    QCOMPARE(files, QStringList{"later.plt"});
  }

  void driveBoxOffersTheUsersPlacesOnly() {
    QStringList drives;
    WhenShown(frmDirectoryDlg, [&](TfrmDirectoryDlg& d) {
      for (int i = 0; i < d.cmbxDrive->count(); ++i) drives << d.cmbxDrive->itemData(i).toString();
      d.btnCancelClick();
    });
    QString folder = QDir::homePath();
    ShowDirectoryDialog(5, folder);
    QVERIFY(drives.contains("/"));
    QVERIFY(drives.contains(QDir::homePath()));

    // Fixed pairs, since the real mounts differ between machines. Both parts count: /mnt/ram has a
    // fitting path but no device under /dev, and /boot/efi has such a device but the wrong place.
    struct Case {
      const char *root, *device;
      bool offered;
    } cases[] = {
        {"/media/anna/USB STICK", "/dev/sdb1", true},
        {"/run/media/anna/CDROM", "/dev/sr0", true},
        {"/mnt/backup", "/dev/sdc1", true},
        {"/mnt/sandboxing/tools", "model_tools_unavailable", false},
        {"/mnt/ram", "tmpfs", false},
        {"/boot/efi", "/dev/vda1", false},
        {"/sys/fs/cgroup", "cgroup2", false},
        {"/run/user/1000", "tmpfs", false},
    };
    for (const Case& c : cases) QVERIFY2(IsUserVolume(c.root, c.device) == c.offered, c.root);
  }

  // A path is a name, not markup.
  void messageBoxesShowPlainText() {
    QtMessages messages;
    QString shown;
    // Starts as AutoText, so the PlainText checked below can only have come from the box. Under
    // AutoText the <b> in the path could be taken for markup and vanish from view.
    Qt::TextFormat format = Qt::AutoText;
    // Queued before the blocking call below and run by the event loop of the message box. The box
    // has no global pointer, so it is found as the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box != nullptr);
      shown = box->text();
      format = box->textFormat();
      box->accept();
    });
    messages.Information(QStringLiteral("Your arrow has been saved as \"/tmp/a<b>c.plt\""));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, QStringLiteral("Your arrow has been saved as \"/tmp/a<b>c.plt\""));
  }
};

// Creates the QApplication the widgets need and runs the slots. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
