// Message boxes for tests: records what would have been shown and gives
// the answers the test queued.
#pragma once

#include <QStringList>
#include <deque>

#include "ui/messages.h"

namespace vanemark {

class RecordingMessages : public Messages {
 public:
  QStringList shown;  // "error: ...", "warning: ...", "ask: ...", "info: ..."
  std::deque<bool> answers;  // for AskYesNo; No when empty
  int beeps = 0;

  void Error(const QString& text) override { shown << QStringLiteral("error: ") + text; }
  void Warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
  bool AskYesNo(const QString& text) override {
    shown << QStringLiteral("ask: ") + text;
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void Information(const QString& text) override { shown << QStringLiteral("info: ") + text; }
  void Beep() override { ++beeps; }
  bool Showing() const override { return false; }
};

}  // namespace vanemark
