/*
 * Tries a fixed list of program names in order and starts the first one found as a detached
 * process.
 */
#include "platform/calculator.h"

#include <QProcess>
#include <QStandardPaths>

namespace zenfo {

const QStringList& calculatorPrograms() {
  static const QStringList programs = {
      QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),    QStringLiteral("galculator"),
      QStringLiteral("mate-calc"),        QStringLiteral("xcalc"),    QStringLiteral("qalculate-gtk"),
  };
  return programs;
}

QString findCalculator() {
  for (const QString& program : calculatorPrograms()) {
    const QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty()) return path;
  }
  return QString();
}

// The search runs again at each call, so a calculator installed meanwhile is found.
bool startCalculator() {
  const QString path = findCalculator();
  return !path.isEmpty() && QProcess::startDetached(path, {});
}

} // namespace zenfo
