// isamdump <path>: prints a keyed file's template, then every record in primary-key order, one
// line each: the key, then the fields in template order separated by "|", arrays as [a;b;c].
// Pages whose checksum fails (free ones included) are named on standard error, and the dump
// then fails. It only reads: the file is left byte for byte as it was.
#include "isam/file_check.h"
#include "isam/isam.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: isamdump <path>\n";
    return 2;
  }
  std::string path = argv[1];
  for (const char* ext : {".ISD", ".ISM", ".ISF", ".isd", ".ism", ".isf"})
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ext) == 0) path.resize(path.size() - 4);
  // Named whatever else fails: a file that cannot be dumped still says where it is damaged.
  // A journal waiting to be played back leaves the pages uncheckable but for its own copies.
  const auto reportDamagedPages = [&](bool journalWaits = false) {
    std::vector<uint32_t> failing;
    if (const isam::Status st = isam::pagesFailingChecksum(path, failing); st != 0) {
      if (!journalWaits) std::cerr << "isamdump: cannot check the pages of " << path << " (status " << st << ")\n";
      return true;
    }
    if (failing.empty()) return false;
    std::cerr << "isamdump: pages failing their checksum:";
    for (uint32_t page : failing) std::cerr << ' ' << page;
    std::cerr << "\n";
    return true;
  };
  // Read only: dumping a file never changes it (an old file is not converted, a journal left by
  // a crash is not rolled back).
  int32_t h = 0;
  if (isam::Status st = isam::openForReading(path, h)) {
    if (isam::journalWaiting(path)) {
      // Not a fault of the file: the program's next opening plays the journal back (or finds it
      // damaged); until then the file holds part of an unfinished change and is not dumped.
      std::cerr << "isamdump: " << path
                << " has a journal left by an interrupted change, waiting to be played back: open the file in the "
                   "program first\n";
      reportDamagedPages(true);
      return 1;
    }
    std::cerr << "isamdump: cannot open " << path << " (status " << st << ")\n";
    reportDamagedPages();
    return 1;
  }
  // A handle that does not close (a fault of the engine, not of the file) fails the dump too.
  bool closeFailed = false;
  const auto close = [&] {
    if (const isam::Status st = VmxClose(h)) {
      std::cerr << "isamdump: cannot close " << path << " (status " << st << ")\n";
      closeFailed = true;
    }
  };
  std::string tmplText;
  int keyLength = 0;
  isam::Template tmpl;
  // Without its layout no record could be told apart into its fields.
  if (!isam::fileLayout(h, tmplText, keyLength) || !isam::Template::parse(tmplText, tmpl)) {
    std::cerr << "isamdump: cannot read the layout of " << path << "\n";
    close();
    return 1;
  }
  std::cout << tmplText << "\n";
  // A record that cannot be decoded is passed over: the dump shows every other one and then
  // fails with the status.
  const isam::Status st = isam::scan(h, {}, [&](const std::string& key, const isam::Record& r) {
    std::string line = key;
    size_t i = 0;
    for (const auto& f : tmpl.fields) {
      line += '|';
      if (f.arrayCount > 0) {
        line += '[';
        for (int k = 0; k < f.arrayCount; ++k) line += (k ? ";" : "") + isam::scalarText(r[i++]);
        line += ']';
      } else {
        line += isam::scalarText(r[i++]);
      }
    }
    std::cout << line << "\n";
    return true;
  });
  close();
  if (st) std::cerr << "isamdump: read failed (status " << st << ")\n";
  const bool damaged = reportDamagedPages();
  return st || damaged || closeFailed ? 1 : 0;
}
