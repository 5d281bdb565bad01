/*
 * Drives the main window as a user would, with key presses, clicks and focus changes, and compares
 * what the boxes, the stored settings and the written files then hold. Fakes take the place of
 * OziExplorer, the desktop's program opener and the message boxes, and record what the window
 * asked of them. A typical test sets up the fakes or a settings record, starts the window, types,
 * leaves the box so that its exit handler runs, then creates or closes and looks at the result.
 * Anything that must be there at start-up has to be set before the window is started, because the
 * settings and the OziExplorer link are taken up then.
 */
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sstream>

#include "fake_desktop.h"
#include "fake_ozi.h"
#include "geo/coordinate_text.h"
#include "recording_messages.h"
#include "support/samples.h"
#include "ui/main_window.h"

using namespace vanemark;
namespace fs = std::filesystem;

namespace {

// Reads each byte as one Latin-1 character, so "\xB0" becomes the degree sign. As UTF-8 that lone
// byte would be invalid and the comparison would fail.
QString L1(const char* latin1) { return QString::fromLatin1(latin1); }
// The way back: one byte per character, which is how Text() hands out a position. A UTF-8
// conversion would give two bytes for the degree sign and never match.
std::string S(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it, and does so
// again for each data row. A failed QCOMPARE or QVERIFY only leaves the function it stands in, but
// cleanup still runs.
class TestMainMenu : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path folder_;
  FakeOziApi ozi_;
  FakeDesktopOpener desktop_;
  RecordingMessages messages_;
  // Declared last so that it is destroyed first: the window works with the fakes above it for as
  // long as it lives.
  std::unique_ptr<TfrmMainMenu> window_;

  // The window with OziExplorer's link, or with the desktop's default
  // programs as the Linux program starts it.
  TfrmMainMenu& Start(DesktopOpener* desktop = nullptr) {
    window_ = std::make_unique<TfrmMainMenu>(MainMenuServices{ozi_, messages_, folder_, desktop});
    // Construction alone neither searches for OziExplorer nor shows a message; this call does the
    // start-up work. Settings records and fake answers must therefore be in place before Start.
    window_->FormCreate();
    window_->show();
    window_->activateWindow();
    // Focus checks such as hasFocus need an active window. A failure here only warns, so on a
    // platform that activates no window the later focus tests are the ones that fail.
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("window did not become active");
    return *window_;
  }

  // Moves the focus the way Tab or a click does, and lets deferred work run.
  static void FocusTo(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }

  // Replaces what the box holds: the old text is selected first, so the keys do not add to it. The
  // value is not taken yet, since that happens when the focus leaves the box.
  static void Type(QWidget* box, const QString& keys) {
    FocusTo(box);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) spin->selectAll();
    QTest::keyClicks(box, keys);
  }

  // Types a position in the selected form and hands both boxes over.
  void TypePosition(const QString& latitudeKeys, const QString& longitudeKeys) {
    // The mask supplies the fixed characters, so the keys are only digits and a hemisphere letter:
    // in the first form "3390000S" becomes 33.90000° S and "01840000E" becomes 018.40000° E. The
    // keys must suit the form selected at that moment.
    Type(window_->MaskEdit1, latitudeKeys);
    Type(window_->MaskEdit2, longitudeKeys);
    // Moving on to a third box makes the longitude box run its exit handler too; without it the
    // tip would still lack the typed longitude.
    FocusTo(window_->spndtArrowHeading);
  }

  // Fills what a create needs besides the position. The last step leaves the file name box, so its
  // text is stored before the caller goes on.
  void FillForCreate(const QString& folder, const QString& name, int length = 1000) {
    Type(window_->spndtLength, QString::number(length));
    Type(window_->edtTrackfileDir, folder);
    Type(window_->edtTrackFileName, name);
    FocusTo(window_->spndtArrowHeading);
  }

  QString Folder() const { return QString::fromStdString(folder_.string()); }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    folder_ = fs::path(dir_->path().toStdString());
    // Fresh fakes set every call count and message list back, so a test can compare exact totals.
    // Assigning to the members is possible because cleanup has already destroyed the previous
    // window.
    ozi_ = FakeOziApi{};
    desktop_ = FakeDesktopOpener{};
    messages_ = RecordingMessages{};
    ResetMapClick();
  }

  void cleanup() {
    // The window has to go before its folder and before init replaces the fakes.
    window_.reset();
    fs::remove_all(folder_);  // names that are no UTF-8 included
    dir_.reset();
  }

  void constructingShowsNothingUntilTheStart() {
    // Built here by hand because Start would call FormCreate at once and hide which of the two
    // steps does the search.
    TfrmMainMenu window(MainMenuServices{ozi_, messages_, folder_});
    QCOMPARE(ozi_.findCalls, 0);
    QVERIFY(messages_.shown.isEmpty());
    window.FormCreate();
    QCOMPARE(ozi_.findCalls, 1);
    QCOMPARE(messages_.shown, QStringList{"warning: OziExplorer NOT found. Set centre manually."});
  }

  void firstStartWithoutSettings() {
    TfrmMainMenu& w = Start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Vanemark  v1.0.0.1"));
    // Index 0 is the form with decimal degrees, 1 has degrees and decimal minutes, and 2 has
    // degrees, minutes and seconds. The same numbers serve as LatLonFormat in the settings.
    QCOMPARE(w.ItemIndex(), 0);
    QCOMPARE(w.MaskEdit1->Text(), S(L1("00.00000\xB0 N")));
    QCOMPARE(w.MaskEdit2->Text(), S(L1("000.00000\xB0 E")));
    QCOMPARE(w.spndtLength->Value(), 0);
    QCOMPARE(w.spndtArrowHeading->Value(), 0);
    QCOMPARE(w.edtTrackfileDir->text(), QString());
    QVERIFY(!w.chkbxAutoLoad->isChecked());
    QCOMPARE(messages_.shown, QStringList{"warning: OziExplorer NOT found. Set centre manually."});
    QVERIFY(!w.OziFound());
  }

  void layoutAndMenu() {
    TfrmMainMenu& w = Start();
    QCOMPARE(w.MaskEdit1->pos(), QPoint(151, 107));
    QVERIFY(w.MaskEdit1->width() >= 100);
    QCOMPARE(w.btnExecute->geometry(), QRect(345, 282, 75, 25));
    QCOMPARE(w.btnExecute->text(), QStringLiteral("&Create"));
    QCOMPARE(w.RadioItems[2]->text(), L1("DD\xB0 MM' SS.ss'"));
    QCOMPARE(w.Help1->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(w.Exit1->text(), QStringLiteral("E&xit"));
    QVERIFY(w.N1->isSeparator());
    // Tab order from the latitude box to the Create button.
    QList<QWidget*> order{w.MaskEdit1,        w.MaskEdit2,       w.spndtArrowHeading,
                          w.spndtLength,      w.edtTrackfileDir, w.btnDirLook,
                          w.edtTrackFileName, w.chkbxAutoLoad,   w.btnExecute};
    // Compares neighbours: nine boxes give eight pairs, and each box must lead straight to the
    // next one in the list.
    for (int i = 0; i + 1 < order.size(); ++i) {
      QWidget* next = order[i]->nextInFocusChain();
      // Skip what has no tab stop, and the spin boxes' own inner edit boxes.
      while (next && ((next->focusPolicy() & Qt::TabFocus) == 0 ||
                      qobject_cast<QAbstractSpinBox*>(next->parentWidget()))) {
        next = next->nextInFocusChain();
      }
      QCOMPARE(next, order[i + 1]);
    }
  }

  // Every text a position box can hold is seen whole, its hemisphere letter
  // included, in the font in use.
  void positionBoxesShowTheirWholeText() {
    TfrmMainMenu& w = Start();
    const double values[] = {-89.99999, -179.99999, 88.88888};
    for (int form = 0; form < 3; ++form) {
      w.RadioItems[form]->click();
      for (double value : values) {
        for (TMaskEdit* box : {w.MaskEdit1, w.MaskEdit2}) {
          const int32_t axis = box == w.MaskEdit1 ? kAxisLatitude : kAxisLongitude;
          box->SetText(TextForms()[static_cast<size_t>(form)].Format(axis, std::max(-90.0, value)));
          // Asks the style for the text area inside the frame, so the check follows the style and
          // font of the machine it runs on. The text must be narrower than what remains after the
          // margins; an exact fit fails.
          QStyleOptionFrame option;
          option.initFrom(box);
          option.rect = box->rect();
          option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
          const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
          const int room = contents.width() - 4 - box->textMargins().left() - box->textMargins().right();
          const QString shown = box->displayText();
          QVERIFY2(box->fontMetrics().horizontalAdvance(shown) < room,
                   qPrintable(QStringLiteral("%1 needs %2 px, the box has %3")
                                  .arg(shown)
                                  .arg(box->fontMetrics().horizontalAdvance(shown))
                                  .arg(room)));
          QVERIFY(box->x() + box->width() <= w.centralWidget()->width());
        }
      }
    }
  }

  void theLinuxWindowStartsWithoutAWarning() {
    TfrmMainMenu& w = Start(&desktop_);
    QVERIFY(messages_.shown.isEmpty());
    // With a desktop opener given, the window does not look for OziExplorer at all, which is why
    // the warning of the other tests is absent.
    QCOMPARE(ozi_.findCalls, 0);
    QCOMPARE(w.chkbxAutoLoad->text(), QStringLiteral("Open in map program"));
    QVERIFY(w.chkbxAutoLoad->sizeHint().width() <= w.chkbxAutoLoad->width());
    QVERIFY(!w.chkbxAutoLoad->isChecked());
  }

  // Each row pairs a file type and the program set for it with the expected end of the message and
  // whether the file is handed over. The last row shows that a program being set is not enough:
  // for text/plain the file stays unopened.
  void createOpensInTheMapProgram_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("handed");
    QTest::newRow("a track file goes to the program set for its type")
        << "arrow.plt"
        << "application/x-oziexplorer-track"
        << "viking.desktop"
        << " and handed to the map program." << true;
    QTest::newRow("a KML file too") << "arrow.kml"
                                    << "application/vnd.google-earth.kml+xml"
                                    << "marble.desktop"
                                    << " and handed to the map program." << true;
    QTest::newRow("no program set: nothing opened")
        << "arrow.plt"
        << "application/x-oziexplorer-track"
        << ""
        << ". No map program is set for such files (application/x-oziexplorer-track): open it yourself."
        << false;
    QTest::newRow("text/plain's editor is no map program")
        << "arrow.plt"
        << "text/plain"
        << "vim.desktop"
        << ". No map program is set for such files (text/plain): open it yourself." << false;
  }

  void createOpensInTheMapProgram() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, program);
    QFETCH(QString, ending);
    QFETCH(bool, handed);
    desktop_.type = {type.toStdString(), program.toStdString()};
    TfrmMainMenu& w = Start(&desktop_);
    TypePosition("3390000S", "01840000E");
    FillForCreate(Folder(), name);
    // A real click rather than setChecked, so the test also shows that the box is enabled and can
    // be reached by the mouse.
    QTest::mouseClick(w.chkbxAutoLoad, Qt::LeftButton);
    QVERIFY(w.chkbxAutoLoad->isChecked());
    QTest::mouseClick(w.btnExecute, Qt::LeftButton);
    const QString path = Folder() + "/" + name;
    QCOMPARE(messages_.shown, QStringList{"info: Your arrow has been saved as \"" + path + "\"" + ending});
    QCOMPARE(desktop_.opened.size(), size_t{handed ? 1u : 0u});
    if (handed) QCOMPARE(QString::fromStdString(desktop_.opened[0]), path);
    // The OziExplorer route must stay unused even though the box is ticked.
    QVERIFY(ozi_.loads.empty());
    // The box keeps the settings' byte as on every system.
    w.close();
    // Read only after close, since that is when the settings are written.
    const std::string bytes = ReadFile(folder_ / kSettingsFileName);
    QCOMPARE(bytes.size(), kConfigSize);
    QCOMPARE(bytes[336], '\x01');
  }

  void startWithStoredSettings() {
    tConfig c;
    c.LatLonFormat = 1;
    c.ArrowHeading = 500;
    c.ArrowLength = -250;
    c.TrackDir = "/maps";
    c.TrackFileName = "a.plt";
    c.AutoLoad = 1;
    // Must come before Start, which reads the record.
    WriteSettingsRecord(folder_, c);
    ozi_.found = true;
    TfrmMainMenu& w = Start();
    QCOMPARE(w.ItemIndex(), 1);
    QCOMPARE(w.MaskEdit1->Text(), S(L1("00\xB0 00.00000' N")));
    QCOMPARE(w.MaskEdit2->Text(), S(L1("000\xB0 00.00000' E")));
    // The stored heading of 500 is above the box's range and is shown as its upper limit, 359. The
    // negative length is within range and comes through as -250.
    QCOMPARE(w.spndtArrowHeading->Value(), 359);
    QCOMPARE(w.spndtLength->Value(), -250);
    QCOMPARE(w.edtTrackfileDir->text(), QStringLiteral("/maps"));
    QCOMPARE(w.edtTrackFileName->text(), QStringLiteral("a.plt"));
    QVERIFY(w.chkbxAutoLoad->isChecked());
    QVERIFY(messages_.shown.isEmpty());
    QCOMPARE(ozi_.registered.size(), size_t{1});
    // Tabbing through the untouched boxes raises nothing.
    FocusTo(w.MaskEdit1);
    FocusTo(w.MaskEdit2);
    FocusTo(w.spndtArrowHeading);
    // Gives deferred work time to run; a late message would otherwise slip past the next check.
    QTest::qWait(20);
    QVERIFY(messages_.shown.isEmpty());
  }

  void typingAndSwitchingForms() {
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    // The expected value is the double -33.9 widened, not the literal -33.9L. Where long double is
    // more precise the two differ, and an exact comparison with the literal would fail.
    QCOMPARE(w.TipPosition().Lat, static_cast<long double>(-33.9));
    QCOMPARE(w.TipPosition().Lon, static_cast<long double>(18.4));

    w.RadioItems[1]->click();
    // Switching the form rewrites the same position: 0.9 degrees times 60 gives 54 minutes, and
    // 0.4 times 60 gives 24.
    QCOMPARE(w.MaskEdit1->Text(), S(L1("33\xB0 54.00000' S")));
    QCOMPARE(w.MaskEdit2->Text(), S(L1("018\xB0 24.00000' E")));
    QCOMPARE(w.Config.LatLonFormat, 1);

    // Small letters are made capitals by the mask.
    w.RadioItems[2]->click();
    // This form takes more digits: 05, 30, 00 and 000 for the latitude, and three digits of
    // degrees for the longitude. Thirty minutes are half a degree, hence 5.5, and W makes the
    // longitude negative.
    TypePosition("053000000n", "0053000000w");
    QCOMPARE(w.MaskEdit1->Text(), S(L1("05\xB0 30' 00.000\" N")));
    QCOMPARE(w.TipPosition().Lat, static_cast<long double>(5.5));
    QCOMPARE(w.TipPosition().Lon, static_cast<long double>(-5.5));
  }

  void refusedExitFromAHalfTypedBox() {
    TfrmMainMenu& w = Start();
    FocusTo(w.MaskEdit1);
    w.MaskEdit1->selectAll();
    QTest::keyClick(w.MaskEdit1, Qt::Key_Delete);  // now every position is empty
    QTest::keyClicks(w.MaskEdit1, "12");
    FocusTo(w.MaskEdit2);
    // The refused box gets the focus back through the event loop, not within the focus change
    // itself, so the check has to wait for it.
    QTRY_VERIFY(w.MaskEdit1->hasFocus());
    QCOMPARE(messages_.beeps, 1);
    QCOMPARE(messages_.shown.last(),
             QStringLiteral("error: Invalid input value.  Use escape key to abandon changes"));
    QCOMPARE(w.TipPosition().Lat, 0.0L);  // the exit handler did not run

    // Escape puts the last written text back, and then the box may be left.
    QTest::keyClick(w.MaskEdit1, Qt::Key_Escape);
    QCOMPARE(w.MaskEdit1->Text(), S(L1("00.00000\xB0 N")));
    FocusTo(w.MaskEdit2);
    QVERIFY(w.MaskEdit2->hasFocus());
  }

  // A position typed and taken, then one more digit and Escape: the box
  // gives back what it showed on entering, counts as unchanged, and the
  // tip stays the typed position.
  void escapeAbandonsOnlyWhatWasTypedSinceEntering() {
    TfrmMainMenu& w = Start();
    TypePosition("4500000N", "01840000E");
    QCOMPARE(w.TipPosition().Lat, 45.0L);
    FocusTo(w.MaskEdit1);
    QTest::keyClicks(w.MaskEdit1, "1");
    QTest::keyClick(w.MaskEdit1, Qt::Key_Escape);
    QCOMPARE(w.MaskEdit1->Text(), S(L1("45.00000\xB0 N")));
    QVERIFY(!w.MaskEdit1->isModified());
    FocusTo(w.MaskEdit2);
    QCOMPARE(w.TipPosition().Lat, 45.0L);
    // The longitude box the same way.
    QTest::keyClicks(w.MaskEdit2, "9");
    QTest::keyClick(w.MaskEdit2, Qt::Key_Escape);
    QCOMPARE(w.MaskEdit2->Text(), S(L1("018.40000\xB0 E")));
    FocusTo(w.spndtArrowHeading);
    QCOMPARE(w.TipPosition().Lon, static_cast<long double>(18.4));
  }

  void pressingCreateToLeaveARefusedBoxDoesNotCreate() {
    TfrmMainMenu& w = Start();
    // Everything a create needs is filled in validly first, so that the emptied latitude box is
    // the one thing that can stop it.
    FillForCreate(Folder(), "a.plt");
    TypePosition("3390000S", "01840000E");
    FocusTo(w.MaskEdit1);
    w.MaskEdit1->selectAll();
    QTest::keyClick(w.MaskEdit1, Qt::Key_Delete);
    // Both as one quick click, and with the press and release apart.
    QTest::mouseClick(w.btnExecute, Qt::LeftButton);
    QTRY_VERIFY(w.MaskEdit1->hasFocus());
    // A missing file proves little straight after the click. The wait lets a delayed click handler
    // run before the folder is checked.
    QTest::qWait(20);
    QVERIFY(!fs::exists(folder_ / "a.plt"));
    QTest::mousePress(w.btnExecute, Qt::LeftButton);
    // The focus has to be back in the box before the button is released, so the release arrives
    // after the refusal.
    QTRY_VERIFY(w.MaskEdit1->hasFocus());
    QTest::mouseRelease(w.btnExecute, Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(!fs::exists(folder_ / "a.plt"));
    QCOMPARE(messages_.shown.last(),
             QStringLiteral("error: Invalid input value.  Use escape key to abandon changes"));
  }

  void capturedDoubleClickOnEnteringTheLatitude() {
    ozi_.found = true;
    TfrmMainMenu& w = Start();
    w.RadioItems[1]->click();
    // The double-click arrives while the focus is elsewhere. Entering the latitude box is what
    // takes it over, and it fills both boxes in the selected form.
    ozi_.Send("map_dblclick", -33.9, 18.4);
    FocusTo(w.MaskEdit1);
    QCOMPARE(w.MaskEdit1->Text(), S(L1("33\xB0 54.00000' S")));
    QCOMPARE(w.MaskEdit2->Text(), S(L1("018\xB0 24.00000' E")));
    QCOMPARE(w.TipPosition().Lat, static_cast<long double>(-33.9));
  }

  void spinBoxesStoreWhatWasTyped() {
    TfrmMainMenu& w = Start();
    Type(w.spndtArrowHeading, "400");
    FocusTo(w.spndtLength);
    // The stored heading and the shown one differ here: the typed 400 goes into the settings as it
    // is, while the box is held to its limit of 359.
    QCOMPARE(w.Config.ArrowHeading, 400);
    QCOMPARE(w.spndtArrowHeading->Value(), 359);

    Type(w.spndtLength, "-");
    QCOMPARE(w.spndtLength->Value(), 0);  // no whole number reads as 0
    FocusTo(w.spndtArrowHeading);
    QCOMPARE(w.Config.ArrowLength, 0);
  }

  void aRefusedCreateMovesTheFocusToItsBox() {
    TfrmMainMenu& w = Start();
    // A position other than zero keeps the question about zero coordinates out of the way, so the
    // folder error is the only message expected.
    TypePosition("0100000N", "00100000E");
    FillForCreate("", "a.plt", 10);
    // Drops the start-up warning about OziExplorer, so the list can be compared as a whole.
    messages_.shown.clear();
    w.btnExecuteClick();
    QCOMPARE(messages_.shown,
             QStringList{"error: Error: No destination directory selected for file. Please select one."});
    QCOMPARE(QApplication::focusWidget(), w.edtTrackfileDir);
  }

  void zeroPositionAsksFirst() {
    TfrmMainMenu& w = Start();
    // No position is typed, so both coordinates keep their starting value of zero.
    FillForCreate(Folder(), "zero.plt");
    messages_.shown.clear();
    w.btnExecuteClick();  // no answer queued: No
    QCOMPARE(messages_.shown,
             QStringList{"ask: Warning: Both LAT and LON are set to ZERO. Continue anyway?"});
    QVERIFY(!fs::exists(folder_ / "zero.plt"));
    // Queues a Yes for the next question; the same call then goes through and writes the file.
    messages_.answers.push_back(true);
    w.btnExecuteClick();
    QVERIFY(fs::exists(folder_ / "zero.plt"));
  }

  void createWritesLoadsAndReports() {
    // Set before Start, because the link is looked for only during start-up.
    ozi_.found = true;
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    Type(w.spndtArrowHeading, "45");
    FillForCreate(Folder(), "arrow.plt");
    w.chkbxAutoLoad->setChecked(true);
    messages_.shown.clear();
    w.btnExecuteClick();
    const QString path = Folder() + "/arrow.plt";
    QCOMPARE(messages_.shown, QStringList{"info: Your arrow has been saved as \"" + path +
                                          "\" and loaded into Track Number 50"});
    QCOMPARE(ozi_.loads.size(), size_t{1});
    QCOMPARE(QString::fromStdString(ozi_.loads[0].second), path);
    // The file holds the degree sign as the single byte B0, so the search uses raw bytes and no
    // UTF-8 text.
    QVERIFY(ReadFile(path.toStdString()).find("0,1,255,Arrow pointing 45\xB0") != std::string::npos);
  }

  // The accelerator leaves the focus in the box: what it holds is used.
  void theAcceleratorUsesWhatTheBoxHolds() {
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    FillForCreate(Folder(), "first.plt");
    // FillForCreate has left the box, so "first.plt" is already stored, while this newer name is
    // only typed. The file that appears tells which of the two was used.
    Type(w.edtTrackFileName, "second.plt");
    messages_.shown.clear();
    // Alt+C comes from the "&Create" caption. Unlike a mouse click on the button, it does not move
    // the focus, so the exit handler has not run by then.
    QTest::keyClick(w.edtTrackFileName, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown[0], "info: Your arrow has been saved as \"" + Folder() + "/second.plt\"");
    QVERIFY(fs::exists(folder_ / "second.plt"));
    QVERIFY(!fs::exists(folder_ / "first.plt"));
  }

  void nothingIsCreatedUnderAnOpenBox() {
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    FillForCreate(Folder(), "a.plt");
    messages_.shown.clear();
    int inner = 0;
    bool chooserShown = false;
    // Runs while the message of the outer create is open. The file just written is removed first,
    // so if the nested create did any work, the file would be there again at the end.
    messages_.whileOpen = [&] {
      fs::remove(folder_ / "a.plt");
      w.btnExecuteClick();
      // A chooser that opens anyway is closed again, so the test ends.
      QTimer::singleShot(50, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
          chooserShown = true;
          modal->close();
        }
      });
      w.btnDirLookClick();
      ++inner;
    };
    w.btnExecuteClick();
    // Shows that the callback really ran, without which the checks below would pass for nothing.
    QCOMPARE(inner, 1);
    QCOMPARE(messages_.shown.size(), 1);
    QVERIFY(!fs::exists(folder_ / "a.plt"));
    QVERIFY(!chooserShown);
  }

  // Folder names are bytes: one that is no UTF-8 goes in and out unchanged.
  void aFolderNameIsKeptByteForByte() {
    // E9 is é in Latin-1, but alone at the end of a name it is not valid UTF-8. A conversion to
    // UTF-8 text and back would change it.
    const std::string odd = folder_.string() + "/caf\xE9";
    fs::create_directory(odd);
    tConfig c;
    c.TrackDir = odd;
    c.TrackFileName = "a.plt";
    c.ArrowLength = 100;
    WriteSettingsRecord(folder_, c);
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    // Passes through the folder box without typing, so that its exit handler has the chance to
    // write a converted name back into the settings.
    FocusTo(w.edtTrackfileDir);
    FocusTo(w.edtTrackFileName);
    FocusTo(w.spndtLength);
    QCOMPARE(w.Config.TrackDir, odd);
    w.btnExecuteClick();
    QVERIFY(fs::exists(odd + "/a.plt"));
    w.close();
    std::array<uint8_t, kConfigSize> record;
    const std::string bytes = ReadFile(folder_ / kSettingsFileName);
    std::copy(bytes.begin(), bytes.end(), record.begin());
    // Decodes the saved record to show that the bytes also survive the way to disk.
    QCOMPARE(DecodeConfig(record).TrackDir, odd);
  }

  void settingsWrittenAtClose() {
    ozi_.found = true;
    TfrmMainMenu& w = Start();
    w.RadioItems[2]->click();
    Type(w.spndtArrowHeading, "45");
    Type(w.spndtLength, "1500");
    Type(w.edtTrackfileDir, "/maps");
    Type(w.edtTrackFileName, "arrow.plt");
    w.chkbxAutoLoad->setChecked(true);
    // The link must stay open until the window closes; leaving through the menu then closes it
    // exactly once.
    QCOMPARE(ozi_.closeCalls, 0);
    w.Exit1->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(ozi_.closeCalls, 1);

    const std::string bytes = ReadFile(folder_ / kSettingsFileName);
    // Checked before the copy below, which fills an array of exactly this size; a mismatch ends
    // the test here.
    QCOMPARE(bytes.size(), kConfigSize);
    std::array<uint8_t, kConfigSize> record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    const tConfig saved = DecodeConfig(record);
    QCOMPARE(saved.LatLonFormat, 2);
    QCOMPARE(saved.ArrowHeading, 45);
    QCOMPARE(saved.ArrowLength, 1500);
    QCOMPARE(saved.TrackDir, std::string("/maps"));
    QCOMPARE(saved.TrackFileName, std::string("arrow.plt"));
    QCOMPARE(saved.AutoLoad, uint8_t{1});
  }

  void failedSaveAtCloseIsShown() {
    TfrmMainMenu& w = Start();
    // Made after Start, so start-up is not affected. Opening a folder for writing fails, which
    // gives a write error without touching any permissions.
    fs::create_directory(folder_ / kSettingsFileName);  // a folder in the file's place
    messages_.shown.clear();
    w.close();
    QCOMPARE(messages_.shown.size(), 1);
    // Only the end of the message is compared, as it carries the system's reason for the failure.
    QVERIFY(messages_.shown[0].endsWith(": Is a directory."));
  }
};

// Supplies main with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestMainMenu)
#include "test_mainmenu.moc"
