#include "spesometro_file_fixture.h"

#include "common/ansi_text.h"
#include "spesometro/ui/elenco_tables.h"
#include "spesometro/working_files.h"
#include "support/expected_text.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zenfo::test {

namespace {

QString expectedPath(const QString& name) { return expectedFilePath(__FILE__, name); }

QString listExtension(int quadro) { return QStringLiteral(".sp%1").arg(quadro + 1); }

// A ".cover" value laid on the cover as the control it names would take it.
void applyEntry(SpesometroCoverValues& c, const QString& control, const QString& value) {
  const bool ticked = value == u"True";
  if (control == u"Option10") c.ordinary = ticked;
  else if (control == u"Option11") c.ordinary = !ticked;
  else if (control == u"Check1") c.declarantPresent = ticked;
  else if (control == u"Combo601") c.chargeText = chargeItems().value(value.toInt());
  else if (control == u"Combo602") c.declarantSexPosition = value.toInt();
  else {
    const std::pair<const char*, QString SpesometroCoverValues::*> texts[] = {
        {"text10", &SpesometroCoverValues::year},
        {"Text650", &SpesometroCoverValues::communicationProtocol},
        {"Text651", &SpesometroCoverValues::documentProtocol},
        {"Text601", &SpesometroCoverValues::declarantFiscalCode},
        {"Text602", &SpesometroCoverValues::procedureStart},
        {"Text603", &SpesometroCoverValues::procedureEnd},
        {"Text604", &SpesometroCoverValues::declarantName},
        {"Text605", &SpesometroCoverValues::declarantSurname},
        {"Text606", &SpesometroCoverValues::declarantFirstName},
        {"Text607", &SpesometroCoverValues::declarantBirthDate},
        {"Text608", &SpesometroCoverValues::declarantBirthTown},
        {"Text609", &SpesometroCoverValues::declarantBirthProvince},
    };
    for (const auto& [name, member] : texts)
      if (control == QLatin1String(name)) c.*member = value;
  }
}

} // namespace

QByteArray spesometroExpectedBytes(const QString& name) { return expectedBytes(__FILE__, name); }

QByteArray spesometroPrintInput(const QString& name) {
  QFile input(testSourceFolder(__FILE__).filePath(QStringLiteral("print_inputs/") + name));
  if (input.open(QIODevice::ReadOnly)) return input.readAll();
  ADD_FAILURE() << "no print input " << input.fileName().toStdString();
  return {};
}

QList<std::pair<QString, QString>> spesometroCoverEntries(const QString& name) {
  QList<std::pair<QString, QString>> entries;
  for (const QString& line : fromAnsi(spesometroExpectedBytes(name + QStringLiteral(".cover"))).split(QStringLiteral("\r\n"))) {
    const qsizetype at = line.indexOf(u'=');
    if (at > 0) entries.append({line.left(at), line.mid(at + 1)});
  }
  return entries;
}

SpesometroInput spesometroInputFromWork(const QString& name) {
  // What the window shows when it opens, under what the work gives back.
  SavedSpesometroCover shown;
  shown.vatCodePositions.fill(-1);
  SpesometroCoverValues cover = readSpesometroCover(spesometroExpectedBytes(name + QStringLiteral(".spg")), shown).cover;
  for (const auto& [control, value] : spesometroCoverEntries(name)) applyEntry(cover, control, value);
  std::vector<std::vector<WorkingRow>> lists;
  for (int q = 0; q < 7; ++q)
    lists.push_back(readWorkingListFile(spesometroExpectedBytes(name + listExtension(q)), Quadro(q)).value());
  return spesometroInput(cover, std::move(lists));
}

void installSpesometroWork(const QString& name, const QString& dataPath, const QString& year, const QString& company) {
  const QStringList targets = spesometroWorkFiles(dataPath, year, company).all();
  QStringList sources{name + QStringLiteral(".spg")};
  for (int q = 0; q < 7; ++q) sources << name + listExtension(q);
  for (int i = 0; i < targets.size(); ++i) {
    QFile::remove(targets[i]);
    QFile::copy(expectedPath(sources[i]), targets[i]);
  }
}

} // namespace zenfo::test
