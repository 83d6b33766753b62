// zenfo-lay-out-company-year [--installation FOLDER] DIR YEAR COMPANY [--without PREFIX]... [--only PREFIX]...
//
// Writes into DIR the files a new company gets for its working year, as the company registration
// makes them, so that the tests that begin from such a year copy it instead of creating each file
// durably again in every test process. With --installation the files take the data-file password
// of that installation (its zenfo9.ini), so that they open in a copy of it. --without leaves a
// file of the set out; --only makes just the files named, empty, as a company collects them on
// the way. YEAR "-" is for the company's files of no year. Run again over the same DIR to add
// more years or files; a file already there is a failure.
// Exit status: 0 done, 1 a file could not be made, 2 usage.
#include "common/file_set.h"
#include "common/installation_settings.h"
#include "common/records/new_company_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int usage() {
  std::fputs("uso: zenfo-lay-out-company-year [--installation CARTELLA] CARTELLA ANNO AZIENDA "
             "[--without PREFISSO]... [--only PREFISSO]...\n",
             stderr);
  return 2;
}

struct Request {
  QString installation;
  QStringList positional;  // DIR YEAR COMPANY
  QStringList without;
  QStringList only;
};

bool parse(const QStringList& args, Request& out) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg.startsWith(u"--")) {
      if (i + 1 >= args.size()) return false;
      const QString& value = args[++i];
      if (arg == u"--installation")
        out.installation = value;
      else if (arg == u"--without")
        out.without << value;
      else if (arg == u"--only")
        out.only << value;
      else
        return false;
    } else {
      out.positional << arg;
    }
  }
  return out.positional.size() == 3 && (out.only.isEmpty() || out.without.isEmpty());
}

// The files asked for; false when a prefix names no data file.
bool fileSet(const Request& request, std::vector<zenfo::FileSetEntry>& out) {
  if (!request.only.isEmpty()) {
    for (const QString& prefix : request.only) {
      const zenfo::DataFileInfo* file = zenfo::findDataFile(prefix.toStdString());
      if (!file) return false;
      out.push_back({file, {}});
    }
    return true;
  }
  out = zenfo::newCompanyFileSet();
  for (const QString& text : request.without) {
    const std::string prefix = text.toStdString();
    if (!zenfo::findDataFile(prefix)) return false;
    std::erase_if(out, [&](const zenfo::FileSetEntry& e) { return e.file->prefix == prefix; });
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  Request request;
  std::vector<zenfo::FileSetEntry> set;
  if (!parse(QCoreApplication::arguments().mid(1), request) || !fileSet(request, set)) return usage();
  if (!request.installation.isEmpty() && !zenfo::loadDataFilePassword(request.installation)) {
    std::fprintf(stderr, "zenfo-lay-out-company-year: no data-file password in %s\n",
                 qPrintable(zenfo::installationSettingsFile(request.installation)));
    return 1;
  }
  const QString folder = request.positional[0];
  const QString year = request.positional[1] == u"-" ? QString() : request.positional[1];
  if (!QDir().mkpath(folder)) return 1;
  zenfo::FileSetFailure failure;
  if (!zenfo::createFileSet(QDir(folder).path() + u'/', year, request.positional[2], set, &failure)) {
    std::fprintf(stderr, "zenfo-lay-out-company-year: %s, status %d\n",
                 failure.file ? std::string(failure.file->prefix).c_str() : "?", int(failure.status.code()));
    return 1;
  }
  return 0;
}
