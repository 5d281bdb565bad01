#include "ui/fmainmenu.h"

#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>
#include <sstream>

#include "fake_ozi.h"
#include "recording_messages.h"

using namespace vanemark;
namespace fs = std::filesystem;

namespace {

QString L1(const char* latin1) { return QString::fromLatin1(latin1); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteConfig(const fs::path& folder, const tConfig& config, size_t bytes = kConfigSize) {
  const auto record = EncodeConfig(config);
  std::ofstream(folder / kSettingsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(bytes));
}

}  // namespace

class TestMainMenu : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path folder_;
  FakeOziApi ozi_;
  RecordingMessages messages_;
  std::unique_ptr<TfrmMainMenu> window_;

  TfrmMainMenu& Start() {
    window_ = std::make_unique<TfrmMainMenu>(MainMenuServices{ozi_, messages_, folder_});
    window_->show();
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qWarning("window did not become active");
    return *window_;
  }

  // Moves the focus the way Tab or a click does, and lets deferred work run.
  static void FocusTo(QWidget* widget) {
    widget->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
  }

  static void Type(QWidget* box, const QString& keys) {
    FocusTo(box);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) spin->selectAll();
    QTest::keyClicks(box, keys);
  }

  // Types a position in the selected form and hands both boxes over.
  void TypePosition(const QString& latitudeKeys, const QString& longitudeKeys) {
    Type(window_->MaskEdit1, latitudeKeys);
    Type(window_->MaskEdit2, longitudeKeys);
    FocusTo(window_->spndtArrowHeading);
  }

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
    ozi_ = FakeOziApi{};
    messages_ = RecordingMessages{};
    ResetMapClick();
  }

  void cleanup() {
    window_.reset();
    dir_.reset();
  }

  void firstStartWithoutSettings() {
    TfrmMainMenu& w = Start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Vanemark  v1.0.0.1"));
    QCOMPARE(w.ItemIndex(), 0);
    QCOMPARE(w.MaskEdit1->Text(), L1("00.00000\xB0 N"));
    QCOMPARE(w.MaskEdit2->Text(), L1("000.00000\xB0 E"));
    QCOMPARE(w.spndtLength->Value(), 0);
    QCOMPARE(w.spndtArrowHeading->Value(), 0);
    QCOMPARE(w.edtTrackfileDir->text(), QString());
    QCOMPARE(w.edtTrackFileName->text(), QString());
    QVERIFY(!w.chkbxAutoLoad->isChecked());
    QCOMPARE(messages_.shown, QStringList{"warning: OziExplorer NOT found. Set centre manually."});
    QCOMPARE(ozi_.findCalls, 1);
    QVERIFY(ozi_.registered.empty());
    QVERIFY(!w.OziFound);
  }

  void layoutAndMenu() {
    TfrmMainMenu& w = Start();
    QCOMPARE(w.MaskEdit1->geometry(), QRect(151, 107, 100, 21));
    QCOMPARE(w.btnExecute->geometry(), QRect(345, 282, 75, 25));
    QCOMPARE(w.btnExecute->text(), QStringLiteral("&Create"));
    QCOMPARE(w.RadioItems[2]->text(), L1("DD\xB0 MM' SS.ss'"));
    QCOMPARE(w.Help1->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(w.Exit1->text(), QStringLiteral("E&xit"));
    QVERIFY(w.N1->isSeparator());
    // Tab order from the latitude box to the Create button.
    QList<QWidget*> order{w.MaskEdit1,       w.MaskEdit2,   w.spndtArrowHeading, w.spndtLength,
                          w.edtTrackfileDir, w.btnDirLook,  w.edtTrackFileName,  w.chkbxAutoLoad,
                          w.btnExecute};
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

  void startWithStoredSettings() {
    tConfig c;
    c.LatLonFormat = 7;  // beyond the last form: DMS
    c.ArrowHeading = 500;
    c.ArrowLength = -250;
    c.TrackDir = "/maps";
    c.TrackFileName = "a.plt";
    WriteConfig(folder_, c);
    {
      auto record = EncodeConfig(c);
      record[336] = 2;  // any non-zero AutoLoad byte is ticked
      std::ofstream(folder_ / kSettingsFileName, std::ios::binary)
          .write(reinterpret_cast<const char*>(record.data()), kConfigSize);
    }
    ozi_.found = true;
    TfrmMainMenu& w = Start();
    QCOMPARE(w.ItemIndex(), 2);
    QCOMPARE(w.MaskEdit1->Text(), L1("00\xB0 00' 00.000\" N"));
    QCOMPARE(w.spndtArrowHeading->Value(), 359);
    QCOMPARE(w.spndtLength->Value(), -250);
    QCOMPARE(w.edtTrackfileDir->text(), QStringLiteral("/maps"));
    QVERIFY(w.chkbxAutoLoad->isChecked());
    QCOMPARE(w.Config.AutoLoad, uint8_t{1});
    QVERIFY(messages_.shown.isEmpty());
    QVERIFY(w.OziFound);
    QCOMPARE(ozi_.registered.size(), size_t{1});
    QVERIFY(ozi_.registered[0] == &MapDblClickCallback);
  }

  void storedFormOneKeepsTheDesignedBoxes() {
    tConfig c;
    c.LatLonFormat = 1;
    WriteConfig(folder_, c);
    TfrmMainMenu& w = Start();
    QCOMPARE(w.ItemIndex(), 1);
    QCOMPARE(w.MaskEdit1->Text(), L1("  \xB0   .     '  "));
    QCOMPARE(w.MaskEdit2->Text(), L1("   \xB0   .       '"));
    // Leaving the never-typed latitude box: the degrees piece is two blanks.
    FocusTo(w.MaskEdit1);
    FocusTo(w.MaskEdit2);
    QTRY_COMPARE(messages_.shown.last(), QStringLiteral("error: '  ' is not a valid floating point value."));
    QCOMPARE(w.TipPosition().Lat, 0.0L);
  }

  void shortSettingsFileIsReported() {
    tConfig c;
    c.TrackDir = "/maps";
    WriteConfig(folder_, c, 200);
    TfrmMainMenu& w = Start();
    QCOMPARE(messages_.shown.size(), 2);
    QVERIFY2(messages_.shown[0].startsWith("error: Cannot read file \""), qPrintable(messages_.shown[0]));
    QVERIFY(messages_.shown[0].endsWith(": it holds 200 bytes where settings need 340."));
    QCOMPARE(w.edtTrackfileDir->text(), QString());
    w.close();
    QCOMPARE(fs::file_size(folder_ / kSettingsFileName), uintmax_t{340});
  }

  void typingAndSwitchingForms() {
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    QCOMPARE(w.TipPosition().Lat, static_cast<long double>(-33.9));
    QCOMPARE(w.TipPosition().Lon, static_cast<long double>(18.4));

    w.RadioItems[1]->click();
    QCOMPARE(w.MaskEdit1->Text(), L1("33\xB0 54.00000' S"));
    QCOMPARE(w.MaskEdit2->Text(), L1("018\xB0 24.00000' E"));
    QCOMPARE(w.Config.LatLonFormat, 1);
    w.RadioItems[0]->click();
    QCOMPARE(w.MaskEdit1->Text(), L1("33.90000\xB0 S"));
    QCOMPARE(w.MaskEdit2->Text(), L1("018.40000\xB0 E"));
    QCOMPARE(w.Config.LatLonFormat, 0);

    // Small letters are made capitals by the mask.
    w.RadioItems[2]->click();
    TypePosition("053000000n", "0053000000w");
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
    QTRY_VERIFY(w.MaskEdit1->hasFocus());
    QCOMPARE(messages_.beeps, 1);
    QCOMPARE(messages_.shown.last(),
             QStringLiteral("error: Invalid input value.  Use escape key to abandon changes"));
    QCOMPARE(w.TipPosition().Lat, 0.0L);  // the exit handler did not run

    // Escape puts the last written text back, and then the box may be left.
    QTest::keyClick(w.MaskEdit1, Qt::Key_Escape);
    QCOMPARE(w.MaskEdit1->Text(), L1("00.00000\xB0 N"));
    FocusTo(w.MaskEdit2);
    QVERIFY(w.MaskEdit2->hasFocus());
  }

  void pressingCreateToLeaveARefusedBoxDoesNotCreate() {
    TfrmMainMenu& w = Start();
    FillForCreate(Folder(), "a.plt");
    TypePosition("3390000S", "01840000E");
    FocusTo(w.MaskEdit1);
    w.MaskEdit1->selectAll();
    QTest::keyClick(w.MaskEdit1, Qt::Key_Delete);
    // Both as one quick click, and with the press and release apart.
    QTest::mouseClick(w.btnExecute, Qt::LeftButton);
    QTRY_VERIFY(w.MaskEdit1->hasFocus());
    QTest::qWait(20);
    QVERIFY(!fs::exists(folder_ / "a.plt"));
    QTest::mousePress(w.btnExecute, Qt::LeftButton);
    QTRY_VERIFY(w.MaskEdit1->hasFocus());
    QTest::mouseRelease(w.btnExecute, Qt::LeftButton);
    QTest::qWait(20);
    QVERIFY(!fs::exists(folder_ / "a.plt"));
    QCOMPARE(messages_.shown.last(),
             QStringLiteral("error: Invalid input value.  Use escape key to abandon changes"));
  }

  void capturedDoubleClick_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("lat");
    QTest::addColumn<bool>("taken");
    QTest::newRow("found, south of the equator") << true << -33.9 << true;
    QTest::newRow("not found: no capture") << false << -33.9 << false;
    QTest::newRow("on the equator: never taken") << true << 0.0 << false;
  }

  void capturedDoubleClick() {
    QFETCH(bool, found);
    QFETCH(double, lat);
    QFETCH(bool, taken);
    tConfig c;
    c.LatLonFormat = 1;
    WriteConfig(folder_, c);
    ozi_.found = found;
    TfrmMainMenu& w = Start();
    const char* name = "map_dblclick";
    uint32_t word = 0;
    MapDblClickCallback(&name, 0, 0, lat, 18.4, &word, 0, 0, 0, 0);
    FocusTo(w.MaskEdit1);
    if (taken) {
      QCOMPARE(w.MaskEdit1->Text(), L1("33\xB0 54.00000' S"));
      QCOMPARE(w.MaskEdit2->Text(), L1("018\xB0 24.00000' E"));
      QCOMPARE(w.TipPosition().Lat, static_cast<long double>(-33.9));
    } else {
      QCOMPARE(w.MaskEdit1->Text(), L1("  \xB0   .     '  "));
      QCOMPARE(w.TipPosition().Lat, 0.0L);
    }
  }

  void eachDoubleClickIsTakenOnce() {
    ozi_.found = true;
    TfrmMainMenu& w = Start();
    ozi_.Send("map_dblclick", 10, 20);
    ozi_.Send("map_dblclick", -33.9, 18.4);  // the second replaces the first
    FocusTo(w.MaskEdit1);
    QCOMPARE(w.MaskEdit1->Text(), L1("33.90000\xB0 S"));

    TypePosition("0550000N", "00550000E");
    FocusTo(w.MaskEdit1);  // no new click: the typed position stays
    QCOMPARE(w.MaskEdit1->Text(), L1("05.50000\xB0 N"));
    QCOMPARE(w.TipPosition().Lat, static_cast<long double>(5.5));

    FocusTo(w.spndtLength);
    ozi_.Send("map_dblclick", 1.25, 2.5);
    FocusTo(w.MaskEdit1);
    QCOMPARE(w.MaskEdit1->Text(), L1("01.25000\xB0 N"));
    QCOMPARE(w.MaskEdit2->Text(), L1("002.50000\xB0 E"));
  }

  void spinBoxesStoreWhatWasTyped() {
    TfrmMainMenu& w = Start();
    Type(w.spndtArrowHeading, "400");
    FocusTo(w.spndtLength);
    QCOMPARE(w.Config.ArrowHeading, 400);
    QCOMPARE(w.spndtArrowHeading->Value(), 359);

    Type(w.spndtLength, "-100");
    FocusTo(w.spndtArrowHeading);
    QCOMPARE(w.Config.ArrowLength, -100);
    QCOMPARE(w.spndtLength->Value(), -100);

    Type(w.spndtLength, "-");
    QCOMPARE(w.spndtLength->Value(), 0);  // no whole number reads as 0
    FocusTo(w.spndtArrowHeading);
    QCOMPARE(w.Config.ArrowLength, 0);
  }

  void createChecks_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("zero length") << 0 << "" << "" << "0100000N" << "00100000E"
                                 << "error: Error: Cannot create a zero-metre arrow. Please select a real length."
                                 << "spndtLength";
    QTest::newRow("no folder") << 10 << "" << "a.plt" << "0100000N" << "00100000E"
                               << "error: Error: No destination directory selected for file. Please select one."
                               << "edtTrackfileDir";
    QTest::newRow("no file name") << 10 << "/tmp" << "" << "0100000N" << "00100000E"
                                  << "error: Error: No destination filename. Please specify one"
                                  << "edtTrackFileName";
    QTest::newRow("latitude beyond the pole")
        << 10 << "/tmp" << "a.plt" << "9500000N" << "00100000E"
        << L1("error: Error: Latitude must lie between 90\xB0 S and 90\xB0 N.") << "MaskEdit1";
    QTest::newRow("longitude beyond 180")
        << 10 << "/tmp" << "a.plt" << "0100000S" << "18100000W"
        << L1("error: Error: Longitude must lie between 180\xB0 W and 180\xB0 E.") << "MaskEdit2";
  }

  void createChecks() {
    QFETCH(int, length);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TfrmMainMenu& w = Start();
    TypePosition(latitude, longitude);
    FillForCreate(folder, name, length);
    messages_.shown.clear();
    w.btnExecuteClick();
    QCOMPARE(messages_.shown, QStringList{message});
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(ozi_.loads.empty());
  }

  void zeroPositionAsksFirst() {
    TfrmMainMenu& w = Start();
    FillForCreate(Folder(), "zero.plt");
    messages_.shown.clear();
    w.btnExecuteClick();  // no answer queued: No
    QCOMPARE(messages_.shown, QStringList{"ask: Warning: Both LAT and LON are set to ZERO. Continue anyway?"});
    QVERIFY(!fs::exists(folder_ / "zero.plt"));

    messages_.answers.push_back(true);
    w.btnExecuteClick();
    QVERIFY(fs::exists(folder_ / "zero.plt"));

    // One of the two at zero is asked about no more.
    TypePosition("0000000N", "01250000E");
    messages_.shown.clear();
    w.btnExecuteClick();
    QCOMPARE(messages_.shown.size(), 1);
    QVERIFY(messages_.shown[0].startsWith("info: "));
  }

  void createWritesAndReports_data() {
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("autoLoad");
    QTest::addColumn<int>("loadResult");
    QTest::addColumn<QString>("ending");
    QTest::newRow("no load asked") << true << false << 0 << "";
    QTest::newRow("loaded") << true << true << 0 << " and loaded into Track Number 50";
    QTest::newRow("load failed") << true << true << 3 << " but failed to load automatically";
    QTest::newRow("not found at start, still loads") << false << true << 0 << " and loaded into Track Number 50";
  }

  void createWritesAndReports() {
    QFETCH(bool, found);
    QFETCH(bool, autoLoad);
    QFETCH(int, loadResult);
    QFETCH(QString, ending);
    ozi_.found = found;
    ozi_.loadResult = loadResult;
    TfrmMainMenu& w = Start();
    TypePosition("3390000S", "01840000E");
    Type(w.spndtArrowHeading, "45");
    // Blanks around the folder and name never reach the path.
    FillForCreate(Folder() + "  ", " arrow.plt");
    w.chkbxAutoLoad->setChecked(autoLoad);
    messages_.shown.clear();
    w.btnExecuteClick();

    const QString path = Folder() + "/arrow.plt";
    QCOMPARE(messages_.shown, QStringList{"info: Your arrow has been saved as \"" + path + "\"" + ending});
    if (autoLoad) {
      QCOMPARE(ozi_.loads.size(), size_t{1});
      QCOMPARE(ozi_.loads[0].first, 50);
      QCOMPARE(QString::fromStdString(ozi_.loads[0].second), path);
    } else {
      QVERIFY(ozi_.loads.empty());
    }
    const std::string file = ReadFile(path.toStdString());
    QVERIFY(file.find("0,1,255,Arrow pointing 45\xB0                 ,1,10,0,255\r\n") != std::string::npos);
    QVERIFY(file.find("\r\n -33.900000,  18.400000,1, -777.0,") != std::string::npos);
  }

  void folderEndingInASeparator() {
    TfrmMainMenu& w = Start();
    TypePosition("0100000N", "00100000E");
    FillForCreate(Folder() + "/", "b.plt");
    messages_.shown.clear();
    w.btnExecuteClick();
    QCOMPARE(messages_.shown, QStringList{"info: Your arrow has been saved as \"" + Folder() + "//b.plt\""});
  }

  void writerFailureIsShownAndEndsTheCommand() {
    TfrmMainMenu& w = Start();
    TypePosition("0100000N", "00100000E");
    FillForCreate(Folder() + "/missing", "c.plt");
    w.chkbxAutoLoad->setChecked(true);
    messages_.shown.clear();
    w.btnExecuteClick();
    QCOMPARE(messages_.shown, QStringList{"error: Cannot write file \"" + Folder() +
                                          "/missing/c.plt\": No such file or directory."});
    QVERIFY(ozi_.loads.empty());
  }

  void longFolderAndNameAreCut() {
    TfrmMainMenu& w = Start();
    Type(w.edtTrackfileDir, QString(130, 'd'));
    Type(w.edtTrackFileName, QString(70, 'n'));
    FocusTo(w.spndtLength);
    QCOMPARE(w.Config.TrackDir, std::string(128, 'd'));
    QCOMPARE(w.Config.TrackFileName, std::string(64, 'n'));
  }

  void settingsWrittenAtClose_data() {
    QTest::addColumn<bool>("found");
    QTest::newRow("OziExplorer found") << true;
    QTest::newRow("not found") << false;
  }

  void settingsWrittenAtClose() {
    QFETCH(bool, found);
    ozi_.found = found;
    TfrmMainMenu& w = Start();
    w.RadioItems[2]->click();
    Type(w.spndtArrowHeading, "45");
    Type(w.spndtLength, "1500");
    Type(w.edtTrackfileDir, "/maps");
    Type(w.edtTrackFileName, "arrow.plt");
    w.chkbxAutoLoad->setChecked(true);
    QCOMPARE(ozi_.closeCalls, 0);
    w.Exit1->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(ozi_.closeCalls, found ? 1 : 0);

    const std::string bytes = ReadFile(folder_ / kSettingsFileName);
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
    QCOMPARE(saved.ProgramDir, folder_.string() + "/");
  }

  void failedSaveAtCloseIsShown() {
    TfrmMainMenu& w = Start();
    fs::create_directory(folder_ / kSettingsFileName);  // a folder in the file's place
    messages_.shown.clear();
    w.close();
    QCOMPARE(messages_.shown.size(), 1);
    QVERIFY(messages_.shown[0].endsWith(": Is a directory."));
  }
};

QTEST_MAIN(TestMainMenu)
#include "test_mainmenu.moc"
