/*
 * Composes the telematic file in memory as fixed-length records: A, B, the D records of the lists,
 * E and Z. spesometroInput comes first, because composeSpesometroFile counts on the seven lists it
 * guarantees. One record object serves A, B, E and Z, each filler resetting it before use, while
 * appendQuadroRecords makes the D records and answers the count that Z carries. When a cell does
 * not fit, the result is nothing rather than a partial file.
 */
#include "spesometro/spesometro_file.h"

#include "common/dates.h"
#include "common/telematic/fixed_record.h"
#include "spesometro/spesometro_cells.h"

namespace zenfo {

namespace {

const QString kSpesometroFileSummary = QStringLiteral("RIEPILOGATIVO");

QString text(const QString& typed) { return typed.trimmed(); }
QString upper(const QString& typed) { return upperCaseAnsi(typed.trimmed()); }
// ddmmyyyy of a typed "dd/mm/yyyy"; zeros for an empty date or the blank mask.
QString dateDigits(const QString& typed) {
  const QString date = typedDateOrEmpty(typed).trimmed();
  return date.isEmpty() ? QStringLiteral("00000000") : date.mid(0, 2) + date.mid(3, 2) + date.mid(6, 4);
}
QString flag(bool set) { return set ? QStringLiteral("1") : QStringLiteral("0"); }
QString sexOf(int position) {
  return position == 0 ? QStringLiteral("M") : position == 1 ? QStringLiteral("F") : QString();
}

// A code of blanks counts as none. The answer steers both the sender in record A and the
// commitment columns of record B, so the two agree.
bool hasIntermediary(const SpesometroCoverValues& c) { return !c.intermediaryFiscalCode.trimmed().isEmpty(); }

QString senderCode(const SpesometroCoverValues& c) {
  if (hasIntermediary(c)) return upper(c.intermediaryFiscalCode);
  return upper(c.declarantPresent ? c.declarantFiscalCode : c.fiscalCode);
}

void recordA(FixedRecord& a, const SpesometroInput& in) {
  a.reset(u'A');
  a.put(16, 5, u"NSP00");
  a.put(21, 2, hasIntermediary(in.cover) ? u"10" : u"01");
  a.put(23, 16, senderCode(in.cover));
  a.put(522, 4, u"0000");
  a.put(526, 4, u"0000");
  a.put(530, 3, u"F10");
}

// Fills columns 382 to 570 of record B. Without a declarant the charge code and the three dates
// are zeros, and the other columns stay as the reset left them.
void signingBlock(FixedRecord& b, const SpesometroInput& in) {
  const SpesometroCoverValues& c = in.cover;
  if (!c.declarantPresent) {
    b.put(398, 2, u"00");
    for (int column : {400, 408, 461}) b.put(column, 8, u"00000000");
    return;
  }
  b.put(382, 16, upper(c.declarantFiscalCode));
  b.put(398, 2, in.chargeCode);
  b.put(400, 8, dateDigits(c.procedureStart));
  b.put(408, 8, dateDigits(c.procedureEnd));
  b.put(416, 24, upper(c.declarantSurname));
  b.put(440, 20, upper(c.declarantFirstName));
  // Position 0 is "M" and also the default, so the sex is written only beside a surname; otherwise
  // a declarant given by name alone would get "M".
  b.put(460, 1, c.declarantSurname.trimmed().isEmpty() ? QString() : sexOf(c.declarantSexPosition));
  b.put(461, 8, dateDigits(c.declarantBirthDate));
  b.put(469, 40, upper(c.declarantBirthTown));
  b.put(509, 2, upper(c.declarantBirthProvince));
  b.put(511, 60, upper(c.declarantName));
}

void recordB(FixedRecord& b, const SpesometroInput& in) {
  const SpesometroCoverValues& c = in.cover;
  b.reset(u'B');
  b.put(2, 16, upper(c.fiscalCode));
  b.put(18, 8, u"00000001");
  b.put(90, 1, flag(c.ordinary));
  b.put(91, 1, flag(!c.ordinary));
  b.put(92, 1, u"0");
  // An ordinary communication passes empty protocols, even if the cover still holds some.
  b.put(93, 17, c.ordinary ? QString() : text(c.communicationProtocol), FieldAlign::Zeros);
  b.put(110, 6, c.ordinary ? QString() : text(c.documentProtocol), FieldAlign::Zeros);
  b.put(116, 5, u"01000");
  // One flag for each list, in columns 121 to 127; an eighth would run into column 128.
  for (size_t q = 0; q < in.lists.size(); ++q) b.put(121 + int(q), 1, flag(!in.lists[q].empty()));
  b.put(128, 2, u"01");
  b.put(130, 11, text(c.vatNumber));
  b.put(141, 6, text(c.activityCode));
  b.put(147, 12, text(c.telephone));
  b.put(171, 50, text(c.email));
  // The natural person is tested first and wins if both options are set; with neither set, no name
  // is written.
  if (c.naturalPerson) {
    b.put(221, 24, upper(c.surname));
    b.put(245, 20, upper(c.firstName));
    b.put(265, 1, sexOf(c.sexPosition));
    b.put(266, 8, dateDigits(c.birthDate));
    b.put(274, 40, upper(c.birthTown));
    b.put(314, 2, upper(c.birthProvince));
  } else {
    b.put(266, 8, u"00000000");
    if (c.legalPerson) b.put(316, 60, upper(c.companyName));
  }
  b.put(376, 4, text(c.year));
  signingBlock(b, in);
  const bool intermediary = hasIntermediary(c);
  // A CAF number left on the cover without an intermediary is dropped, and zeros are written.
  const QString caf = intermediary ? text(c.cafNumber) : QString();
  b.put(571, 16, intermediary ? upper(c.intermediaryFiscalCode) : QString());
  b.put(587, 5, caf.isEmpty() ? QStringLiteral("00000") : caf);
  b.put(592, 1, intermediary ? QString::number(in.commitment) : QStringLiteral("0"));
  b.put(594, 8, intermediary ? dateDigits(c.commitmentDate) : QStringLiteral("00000000"));
}

// The E cells: each quadro's rows, FR's split between rows with a VAT number and summary rows.
// False when a count did not fit (eight pairs in a record of blanks always do).
[[nodiscard]] bool recordE(FixedRecord& e, const SpesometroInput& in) {
  e.reset(u'E');
  e.put(2, 16, upper(in.cover.fiscalCode));
  e.put(18, 8, u"00000001");
  const auto& fr = in.lists[size_t(Quadro::FR)];
  qint64 withVat = 0, summaries = 0;
  // A row whose first column is blank counts in neither: 3 VAT numbers, 1 summary and 1 blank row
  // give 3 and 1.
  for (const WorkingRow& row : fr) {
    const QString vat = columnText(row, 1);
    if (vat == kSpesometroFileSummary) ++summaries;
    else if (!vat.isEmpty()) ++withVat;
  }
  const auto rows = [&](Quadro q) { return qint64(in.lists[size_t(q)].size()); };
  const std::pair<const char*, qint64> counts[] = {
      {"TA004001", rows(Quadro::FE)}, {"TA005001", withVat},        {"TA005002", summaries},
      {"TA006001", rows(Quadro::NE)}, {"TA007001", rows(Quadro::NR)}, {"TA008001", rows(Quadro::DF)},
      {"TA009001", rows(Quadro::FN)}, {"TA010001", rows(Quadro::SE)},
  };
  for (const auto& [code, count] : counts)
    if (count > 0 && !e.addPair(QString::fromLatin1(code), QString::number(count), PairForm::Right)) return false;
  return true;
}

void recordZ(FixedRecord& z, int dRecords) {
  z.reset(u'Z');
  z.putNumber(16, 9, 1);
  z.putNumber(25, 9, 0);
  z.putNumber(34, 9, dRecords);
  z.putNumber(43, 9, 1);
}

} // namespace

SpesometroInput spesometroInput(const SpesometroCoverValues& cover, std::vector<std::vector<WorkingRow>> lists) {
  SpesometroInput input;
  input.cover = cover;
  // Takes a code of up to two characters: "1 x" gives "1", "12 x" gives "12", and the blank item
  // gives an empty code.
  input.chargeCode = cover.chargeText.left(2).trimmed();
  // Shifts the position up by one, leaving 0 for none: -1 gives 0, 0 gives 1 and 1 gives 2.
  input.commitment = cover.commitmentPosition < 0 ? 0 : cover.commitmentPosition + 1;
  // Missing lists become empty and extra ones are dropped; later code indexes the seven without
  // checking.
  lists.resize(7);
  input.lists = std::move(lists);
  return input;
}

std::optional<QByteArray> composeSpesometroFile(const SpesometroInput& input) {
  // Starts from A, B, E and Z; each list adds its modules, rounded up: 7 FE rows give (7 + 5) / 6
  // = 2. The figure only sizes the buffer.
  qsizetype records = 4;
  for (const QuadroLayout& layout : quadroLayouts())
    records += (qsizetype(input.lists[size_t(layout.quadro)].size()) + layout.rowsPerModule - 1) / layout.rowsPerModule;
  QByteArray bytes;
  bytes.reserve(records * FixedRecordLength);
  const auto write = [&](const FixedRecord& record) { record.appendBytesTo(bytes); };
  FixedRecord record(u'A');
  recordA(record, input);
  write(record);
  recordB(record, input);
  write(record);
  const std::optional<int> dRecords = appendQuadroRecords(input.cover.fiscalCode, input.lists, write);
  // By now `bytes` already holds A, B and perhaps some D records, so returning nothing keeps a cut
  // file from the caller.
  if (!dRecords || !recordE(record, input)) return std::nullopt;
  write(record);
  // Z comes last because it needs the number of D records actually written.
  recordZ(record, *dRecords);
  write(record);
  return bytes;
}

} // namespace zenfo
