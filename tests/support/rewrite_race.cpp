/*
 * Starts one child process per writer, reads the file in a loop while any of them runs, then
 * checks how each one ended.
 */
#include "support/rewrite_race.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace zenfo::test {

int readWhileRewritten(const QString& path, const QString& filter, const QList<QProcessEnvironment>& writers,
                       const std::function<QString(const QByteArray&)>& fault) {
  std::vector<std::unique_ptr<QProcess>> children;
  for (const QProcessEnvironment& extra : writers) {
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(extra);
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::MergedChannels);
    // On Linux /proc/self/exe is the running program itself, wherever it was built.
    child->start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=") + filter});
    EXPECT_TRUE(child->waitForStarted());
    children.push_back(std::move(child));
  }
  const auto running = [&] {
    for (const auto& child : children)
      if (child->state() != QProcess::NotRunning) return true;
    return false;
  };
  int reads = 0;
  bool faulty = false;
  while (running()) {
    QFile file(path);
    // After the first fault the reading stops but the loop goes on waiting, so the fault is
    // reported once and the writers still run to their end.
    if (!faulty && file.open(QIODevice::ReadOnly)) {
      const QByteArray bytes = file.readAll();
      ++reads;
      const QString what = fault(bytes);
      EXPECT_TRUE(what.isEmpty()) << what.toStdString();
      faulty = !what.isEmpty();
    }
    // With no event loop running here, this wait of up to 1 ms is what lets QProcess notice an
    // exit and update state().
    for (const auto& child : children) child->waitForFinished(1);
  }
  for (const auto& child : children) {
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
  }
  return reads;
}

} // namespace zenfo::test
