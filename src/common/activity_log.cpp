/*
 * Builds one log entry in memory from the shared globals and appends it to the file whose name is
 * worked out anew at each call.
 */
#include "common/activity_log.h"

#include "common/globals.h"
#include "platform/seam.h"

#include <QFile>

namespace zenfo {

namespace {
Seam<QTime> fixedTime;
const QByteArray Rule = QByteArrayLiteral("---------------\r\n");
} // namespace

void setActivityLogTimeForTests(const QTime& time) { fixedTime.set(time); }

QString activityLogName() { return DataPath + WorkYear + CompanyCode + QStringLiteral("--.isx"); }

void AppendActivityLog() {
  // The time held in the seam wins while it is valid; an invalid one means the clock.
  const QTime now = fixedTime.get().isValid() ? fixedTime.get() : QTime::currentTime();
  QByteArray entry = Rule;
  entry += (TodayText + u' ' + now.toString(QStringLiteral("hh:mm:ss"))).toUtf8() + "\r\n";
  entry += ActivityLogLine.toUtf8() + "\r\n";
  entry += Rule;

  QFile log(activityLogName());
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return;
  log.write(entry);
}

} // namespace zenfo
