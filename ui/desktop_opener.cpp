#include "ui/desktop_opener.h"

#include <QDesktopServices>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace vanemark {

namespace {

QString FileName(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The desktop entry xdg-mime names for `type`, empty when it names none or
// cannot be asked. It is a shell script that reads a few files: five
// seconds are plenty, and a hung one must not hold the window for long.
QString DefaultProgram(const QString& type) {
  QProcess query;
  query.setStandardErrorFile(QProcess::nullDevice());
  query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
  if (!query.waitForFinished(5000)) {
    query.kill();
    query.waitForFinished();
    return {};
  }
  if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return {};
  return QString::fromLocal8Bit(query.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace

tDesktopType QtDesktopOpener::TypeOf(const std::string& path) {
  tDesktopType type;
  const QMimeType mime = QMimeDatabase().mimeTypeForFile(FileName(path));
  if (!mime.isValid()) return type;
  type.MimeType = mime.name().toStdString();
  type.DefaultProgram = DefaultProgram(mime.name()).toStdString();
  return type;
}

bool QtDesktopOpener::Open(const std::string& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(FileName(path)));
}

}  // namespace vanemark
