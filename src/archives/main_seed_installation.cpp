// zenfo-install-data [--year YYYY] [--data FOLDER] DIR
//
// Writes into DIR the data files an installation comes with and its data-file password
// setting, from the tables in FOLDER (by default the repository's data/install). The model
// company's working year is YYYY, by default the current year. Existing files are left as they
// are. Exit status: 0 done, 1 something could not be written or the tables are wrong, 2 usage.
#include "archives/installation_data.h"
#include "archives/installation_seed.h"
#include "common/globals.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int usage() {
  std::fputs("uso: zenfo-install-data [--year AAAA] [--data CARTELLA] DESTINAZIONE\n", stderr);
  return 2;
}

void print(const zenfo::SeedStep& step) {
  static const char* outcomes[] = {"creato  ", "lasciato", "saltato ", "ERRORE  "};
  QString line = QString::fromLatin1(outcomes[step.outcome]) + u' ' + step.item;
  if (!step.detail.isEmpty())
    line += QStringLiteral(": ") + step.detail;
  std::fprintf(step.outcome == zenfo::SeedStep::Failed ? stderr : stdout, "%s\n", line.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  QString dataFolder = QStringLiteral(ZENFO_INSTALL_DATA_DIR);
  int year = zenfo::currentDate().year();
  QString target;
  while (!args.isEmpty()) {
    const QString arg = args.takeFirst();
    if (arg == "--year" && !args.isEmpty()) {
      bool ok = false;
      year = args.takeFirst().toInt(&ok);
      if (!ok)
        return usage();
    } else if (arg == "--data" && !args.isEmpty()) {
      dataFolder = args.takeFirst();
    } else if (!arg.startsWith(u'-') && target.isEmpty()) {
      target = arg;
    } else {
      return usage();
    }
  }
  if (target.isEmpty())
    return usage();

  zenfo::InstallationData data;
  QString error;
  if (!zenfo::loadInstallationData(dataFolder, data, error)) {
    std::fprintf(stderr, "zenfo-install-data: %s\n", error.toUtf8().constData());
    return 1;
  }
  const zenfo::SeedReport report = zenfo::seedInstallation(target, data, year);
  for (const zenfo::SeedStep& step : report.steps)
    print(step);
  return report.failed() ? 1 : 0;
}
