// Message boxes for tests: records what would have been shown and gives
// the answers the test queued.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>

#include "ui/messages.h"

namespace vanemark {

class RecordingMessages : public Messages {
 public:
  QStringList shown;         // "error: ...", "warning: ...", "ask: ...", "info: ..."
  std::deque<bool> answers;  // for AskYesNo; No when empty
  int beeps = 0;
  // Runs while a box is open, as a user acting under it would.
  std::function<void()> whileOpen;

  void Error(const QString& text) override { Record(QStringLiteral("error: ") + text); }
  void Warning(const QString& text) override { Record(QStringLiteral("warning: ") + text); }
  bool AskYesNo(const QString& text) override {
    Record(QStringLiteral("ask: ") + text);
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  void Information(const QString& text) override { Record(QStringLiteral("info: ") + text); }
  void Beep() override { ++beeps; }

 private:
  void Record(const QString& line) {
    shown << line;
    if (whileOpen) {
      const std::function<void()> act = std::move(whileOpen);
      whileOpen = nullptr;
      act();
    }
  }
};

}  // namespace vanemark
