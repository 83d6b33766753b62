/*
 * Parses a swap record strictly, from its head through the companies line and an optional unlisted
 * name to the moves, and gives no reading at the first thing out of form. The refusal test turns a
 * missing reading into a refusal of every company. The check over a data folder puts each record
 * through both and reports mismatches as test failures.
 */
#include "support/previous_release_records.h"

#include "common/work_folder_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>

namespace zenfo::test {

std::optional<PreviousReleaseReading> readAsThePreviousRelease(const QByteArray& text, const QString& dataPath) {
  const QByteArray first = "scambio di file 1\n", second = "scambio di file 2\n", third = "scambio di file 3\n";
  const bool isFirst = text.startsWith(first);
  const bool withDigests = text.startsWith(third);
  if ((!isFirst && !withDigests && !text.startsWith(second)) || !text.endsWith('\n')) return std::nullopt;
  // The prefix is compared as text, so `dataPath` needs its trailing "/": with "/dati/" the path
  // "/dati2/a" is outside, while "/dati" would let it in.
  const auto inside = [&](const QString& path) {
    return path.startsWith(dataPath) && !path.contains(QStringLiteral("/../")) && !path.contains(QStringLiteral("/./")) &&
           !path.endsWith(u'/');
  };
  PreviousReleaseReading reading;
  reading.companies.every = isFirst;
  // The three heads are equally long, 18 bytes, so one cut serves them all.
  QByteArray lines = text.mid(third.size());
  if (!isFirst) {
    const qsizetype end = lines.indexOf('\n');
    const QList<QByteArray> codes = lines.left(end).split('\t');
    if (codes.front() != "aziende") return std::nullopt;
    for (const QByteArray& code : codes.mid(1)) {
      if (code.isEmpty()) return std::nullopt;
      if (code == "*")
        reading.companies.every = true;
      else
        reading.companies.codes << QString::fromUtf8(code);
    }
    lines = lines.mid(end + 1);
    if (lines.startsWith("tolta\t")) {
      const qsizetype end = lines.indexOf('\n');
      reading.unlisted = QString::fromUtf8(lines.mid(6, end - 6));
      if (reading.unlisted.isEmpty()) return std::nullopt;
      lines = lines.mid(end + 1);
    }
  }
  if (lines.isEmpty()) return reading;
  static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
  // The last newline goes first, or the split would end in an empty line; an empty line has one
  // field and makes the whole record unreadable.
  for (const QByteArray& line : lines.chopped(1).split('\n')) {
    const QList<QByteArray> fields = line.split('\t');
    if (fields.size() != 2 && (!withDigests || fields.size() != 3)) return std::nullopt;
    const FileMove move{QFile::decodeName(fields[0]), QFile::decodeName(fields[1])};
    if (!inside(move.from) || !inside(move.to)) return std::nullopt;
    if (fields.size() == 3 && !digest.match(QString::fromLatin1(fields[2])).hasMatch()) return std::nullopt;
    reading.moves.push_back(move);
  }
  return reading;
}

bool previousReleaseRefuses(const std::optional<PreviousReleaseReading>& reading, const QString& code) {
  // A missing reading is tested first, so the tests after it always have one to look into.
  return !reading || reading->companies.every || reading->companies.codes.contains(code, Qt::CaseInsensitive);
}

int expectEveryRecordReadByThePreviousRelease(const QString& dataPath, const QString& touched, const QString& untouched) {
  int read = 0;
  for (const QString& name : QDir(dataPath).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFile record(dataPath + name + QStringLiteral("/.scambio"));
    // A folder without a record is skipped uncounted, so a result of 0 tells the caller that
    // nothing was checked.
    if (!isWorkFolderName(name) || !record.open(QIODevice::ReadOnly)) continue;
    const QByteArray text = record.readAll();
    const std::optional<PreviousReleaseReading> reading = readAsThePreviousRelease(text, dataPath);
    EXPECT_TRUE(reading.has_value()) << text.toStdString();
    EXPECT_TRUE(previousReleaseRefuses(reading, touched)) << text.toStdString();
    if (!untouched.isEmpty()) {
      EXPECT_FALSE(previousReleaseRefuses(reading, untouched)) << text.toStdString();
    }
    ++read;
  }
  return read;
}

} // namespace zenfo::test
