// The backup, restore and rebuild tests: the archive fixture's installation, plus a second
// company "Rossi" (AB) in 2016, the model company's withholding file "Kra", backup date and
// activity log, a folder for the archives, and zip archives read and made by hand.
#pragma once

#include "archive_fixture.h"

#include "archives/archive_file_moves.h"
#include "archives/backup_archive.h"
#include "archives/new_company.h"
#include "archives/program_file_names.h"
#include "common/data_file_dump.h"

#include <zip.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zenfo::test {

class BackupTest : public ArchiveTest {
 protected:
  BackupTest() {
    seedCompany("AB", "Rossi", "2016+AB-2016");
    if (!exists("2016", "AA", "Kra")) {
      EXPECT_TRUE(createFileSet(DataPath, "2016", "AA", {{findDataFile("Kra"), {}}}));
    }
    put("2016", "AA", "Kra", "00000001", kraRecord());
    writeFile("2016AABK.DAT", "01/01/2016\r\n");
    ActivityLogLine = QStringLiteral("prima");
    AppendActivityLog();
    messages.clear();
  }
  // A record that fits the withholding file's template.
  static isam::Record kraRecord() {
    isam::Template t;
    EXPECT_TRUE(isam::Template::parse(storedLayout(fileName("2016", "AA", "Kra")).value_or(std::string()), t));
    isam::Record out;
    for (const isam::FieldSpec& f : t.fields)
      for (int i = 0; i < std::max(1, f.arrayCount); ++i) {
        switch (f.type) {
          case isam::FieldType::Text: out.emplace_back(std::string("R")); break;
          case isam::FieldType::Double: out.emplace_back(12.5); break;
          case isam::FieldType::Int16: out.emplace_back(int16_t(3)); break;
          case isam::FieldType::Int32: out.emplace_back(int32_t(7)); break;
        }
      }
    return out;
  }

  QString archiveFolder() const { return archives_.path() + u'/'; }

  static QStringList zipEntries(const QString& path) {
    QStringList out;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out << QString::fromUtf8(zip_get_name(z, i, 0));
    zip_discard(z);
    out.sort();
    return out;
  }
  static void makeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
      auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(1, bytes.size()))));
      memcpy(copy, bytes.constData(), size_t(bytes.size()));
      zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
      ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8), 0) << name.toStdString();
    }
    ASSERT_EQ(zip_close(z), 0);
  }
  static QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QString logText() { return QString::fromUtf8(fileBytes(activityLogName())); }

  // The logical files of a company-year and of its company, as the data directory names them.
  static QStringList keyedFilesOf(const QString& year, const QString& code) {
    QStringList out;
    for (const DataFileInfo& f : dataFiles()) {
      if (f.scope == FileScope::Global) continue;
      const QString name = fileName(year, code, f.prefix);
      if (!existingDiskFiles(name).isEmpty()) out << name;
    }
    return out;
  }

 private:
  QTemporaryDir archives_;
};

// The data files of a folder by logical name (disk base names), each as isamdump prints it.
inline std::map<QString, std::vector<std::string>> everyDataFile(const QString& dataPath) {
  std::map<QString, std::vector<std::string>> out;
  for (const QString& path : dataDirectoryFiles(dataPath))
    if (path.endsWith(".ISD")) out[QFileInfo(path).completeBaseName()] = dumpDataFile(path.left(path.size() - 4));
  return out;
}

} // namespace zenfo::test
