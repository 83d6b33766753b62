// zenfo-lay-out-company-year DIR YEAR COMPANY
//
// Writes into DIR the files a new company gets for its working year, as the company registration
// makes them, so that the tests that begin from such a year copy it instead of creating each file
// durably again in every test process. Exit status: 0 done, 1 a file could not be made, 2 usage.
#include "common/file_set.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.size() != 3) {
    std::fputs("uso: zenfo-lay-out-company-year CARTELLA ANNO AZIENDA\n", stderr);
    return 2;
  }
  if (!QDir().mkpath(args[0])) return 1;
  zenfo::FileSetFailure failure;
  if (!zenfo::createFileSet(QDir(args[0]).path() + u'/', args[1], args[2], zenfo::newCompanyFileSet(), &failure)) {
    std::fprintf(stderr, "zenfo-lay-out-company-year: %s, status %d\n",
                 failure.file ? std::string(failure.file->prefix).c_str() : "?", int(failure.status));
    return 1;
  }
  return 0;
}
