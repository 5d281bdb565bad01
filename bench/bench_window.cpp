// How long the main window takes from construction to its first paint,
// beside a plain QMainWindow with as many stock widgets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <memory>

#include "mapapi/ozi_api.h"
#include "settings/settings.h"
#include "ui/main_window.h"
#include "ui/messages.h"

namespace {

using namespace vanemark;

// Message boxes that show nothing: the start-up warning would wait for a click.
class QuietMessages : public Messages {
 public:
  void Error(const QString&) override {}
  void Warning(const QString&) override {}
  bool AskYesNo(const QString&) override { return false; }
  void Information(const QString&) override {}
  void Beep() override {}
};

// Notes the first paint of any widget of the window.
class FirstPaint : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

template <typename Make>
void ToFirstPaint(benchmark::State& state, Make make) {
  for (auto _ : state) {
    FirstPaint watcher;
    qApp->installEventFilter(&watcher);
    std::unique_ptr<QMainWindow> window = make();
    window->show();
    while (!watcher.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.PauseTiming();
    qApp->removeEventFilter(&watcher);
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}

void BM_MainWindowToFirstPaint(benchmark::State& state) {
  QTemporaryDir folder;
  tConfig config;
  config.LatLonFormat = 1;
  config.ArrowLength = 1000;
  config.ArrowHeading = 45;
  config.TrackDir = "/tmp";
  config.TrackFileName = "arrow.plt";
  SaveSettings(config, folder.path().toStdString(), [](const std::string&) {});
  std::unique_ptr<OziApi> ozi = MakeAbsentOziApi();
  QuietMessages messages;
  ToFirstPaint(state, [&] {
    auto window =
        std::make_unique<TfrmMainMenu>(MainMenuServices{*ozi, messages, folder.path().toStdString()});
    window->FormCreate();
    return window;
  });
}

// A menu bar with a menu of three items and one more item, a group of three
// radio buttons, six labels, two line edits, two masked line edits, two
// spin boxes, two buttons and a check box: the main window's 23 parts.
std::unique_ptr<QMainWindow> BareWindow() {
  auto window = std::make_unique<QMainWindow>();
  QMenu* file = window->menuBar()->addMenu("&File");
  file->addAction("Printer &Setup");
  file->addSeparator();
  file->addAction("E&xit");
  window->menuBar()->addAction("&Help");
  auto* client = new QWidget;
  window->setCentralWidget(client);
  auto* group = new QGroupBox("Lat/Lon Format", client);
  auto* column = new QVBoxLayout(group);
  for (const char* item : {"DD", "DMM", "DMS"}) column->addWidget(new QRadioButton(item, group));
  for (int i = 0; i < 6; ++i) (new QLabel("Label", client))->move(8, 100 + 30 * i);
  for (int i = 0; i < 4; ++i) {
    auto* edit = new QLineEdit(client);
    if (i < 2) edit->setInputMask("99.99999 >A;_");
    edit->move(150, 100 + 30 * i);
  }
  (new QSpinBox(client))->move(150, 220);
  (new QSpinBox(client))->move(150, 250);
  (new QPushButton("...", client))->move(390, 220);
  (new QPushButton("&Create", client))->move(340, 280);
  (new QCheckBox("Load", client))->move(8, 285);
  window->resize(430, 358);
  return window;
}

void BM_BareWindowToFirstPaint(benchmark::State& state) { ToFirstPaint(state, BareWindow); }

BENCHMARK(BM_MainWindowToFirstPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareWindowToFirstPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
