/*
 * Prints a telematic file on the certification's model pages. The record with index 1 goes to the
 * cover, each D record to a personal data page and each H record to a self-employment page. What a
 * page shows comes from a table of places, either fixed columns of the record or pairs found by
 * section and field code; the page pictures draw their boxes from the same tables, so moving a
 * place moves both. Long values that D records carry cut short are taken from the record with
 * index 1, which therefore has to be handled before them.
 */
#include "cu/cu_print.h"

#include "common/numbers.h"
#include "common/report/ruled_page.h"
#include "common/telematic/fixed_record.h"
#include "common/telematic/model_values.h"
#include "common/telematic/telematic_print.h"
#include "cu/cu_edition.h"

#include <map>

namespace zenfo {

namespace {

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

// `width` is how many columns of the record are read, `characters` how much room the paper gives.
// They can differ: the cover's e-mail address reads 100 columns and has a box of 60 characters.
CuPagePlace slice(int column, int width, double x, double y, CuValueForm form, const char* caption, int characters) {
  CuPagePlace p;
  p.column = column;
  p.width = width;
  p.xMm = x;
  p.yMm = y;
  p.form = form;
  p.caption = QString::fromUtf8(caption);
  p.characters = characters;
  return p;
}

CuPagePlace pair(const char* section, const char* field, double x, double y, CuValueForm form, bool joined,
                 const char* caption) {
  CuPagePlace p;
  p.section = QString::fromLatin1(section);
  p.field = QString::fromLatin1(field);
  p.xMm = x;
  p.yMm = y;
  p.form = form;
  p.joined = joined;
  p.caption = QString::fromUtf8(caption);
  // The room wanted before fitToRoom narrows it. An amount needs 18 because formatCuValue pads it
  // to 18, and a joined value needs 31 for a pair with its continuation.
  p.characters = form == CuValueForm::Amount ? 18 : form == CuValueForm::DateBoxes ? 14
                 : form == CuValueForm::Mark ? 1 : joined ? 31 : 16;
  return p;
}

// A box never runs past the paper's printable edge, nor into the next one on its line unless it
// holds a long text, whose 31 characters the model leaves room for only when the next box is
// empty (a company has no first name).
void fitToRoom(QList<CuPagePlace>& places) {
  for (CuPagePlace& p : places) {
    double limit = 200.4;
    // Places less than 3 mm apart in height count as one line. A joined place skips this test and
    // is held back only by the page limit.
    for (const CuPagePlace& other : places)
      if (!p.joined && other.xMm > p.xMm && qAbs(other.yMm - p.yMm) < 3) limit = qMin(limit, other.xMm - 1.2);
    // A character counts 1.905 mm. The sex at x 42 has its neighbour at 49: the limit is 49 - 1.2
    // = 47.8, the room 5.8 mm, so its 16 characters become 3. At least one character is left
    // however close the neighbour is.
    p.characters = qMax(1, qMin(p.characters, int((limit - p.xMm) / 1.905)));
  }
}

// cuRuledPageById finds a page again by comparing this text and takes the first match, so two
// pages that look different must not share an id.
QString pictureId(CuEditionId edition, const char* name) {
  return cuEdition(edition).folder + u'/' + QString::fromLatin1(name);
}

CuPageTable coverTable(CuEditionId edition) {
  using F = CuValueForm;
  CuPageTable t;
  t.picture = pictureId(edition, "Image1");
  t.title = QStringLiteral("Frontespizio");
  // The number of certifications is the one place of the cover that moves with the edition.
  const double certificationsX = edition == CuEditionId::Cu2015 ? 75 : 45;
  t.fixed = {
      slice(2, 16, 113, 34, F::CodeBoxes16, "Codice fiscale", 40),
      slice(2, 16, 40, 60, F::Plain, "Codice fiscale del sostituto", 16),
      slice(91, 1, 60, 47, F::Mark, "Annullamento", 1),
      slice(92, 1, 120, 47, F::Mark, "Sostituzione", 1),
      // The surname and the company's name share one box, as wide as the name's 60 characters.
      slice(93, 24, 40, 72, F::Plain, "Cognome o denominazione", 60),
      slice(117, 20, 157, 72, F::Plain, "Nome", 20),
      slice(137, 60, 40, 72, F::Plain, "", 60),
      slice(297, 12, 40, 85, F::Plain, "Telefono", 12),
      slice(197, 100, 85, 85, F::Plain, "Indirizzo di posta elettronica", 60),
      slice(321, 16, 40, 98, F::Plain, "Codice fiscale del rappresentante", 16),
      slice(337, 2, 115, 98, F::Plain, "Codice carica", 2),
      slice(383, 11, 138, 98, F::CompanyBoxes, "Codice fiscale società", 28),
      slice(339, 24, 40, 109, F::Plain, "Cognome", 24),
      slice(363, 20, 121, 109, F::Plain, "Nome", 20),
      slice(402, 8, certificationsX, 123, F::Number, "Certificazioni lavoro autonomo, provvigioni e redditi diversi", 9),
      slice(412, 16, 75, 136, F::Plain, "Codice fiscale dell'intermediario", 16),
      slice(429, 8, 58, 153, F::DateBoxes, "Data dell'impegno", 14),
      slice(428, 1, 185, 143, F::Plain, "Impegno", 1),
  };
  // These numbers are positions in the list above: 11 is the company's fiscal code, 16 the date of
  // the commitment, 17 its code. A place inserted before them shifts the positions, and these
  // lines must follow.
  t.fixed[11].skipWhen = QStringLiteral("00000000000");
  t.fixed[16].condition = PlaceCondition::IfAboveZero;
  t.fixed[17].condition = PlaceCondition::IfAboveZero;
  return t;
}

CuPageTable personalDataTable(CuEditionId edition, CuModel model) {
  using F = CuValueForm;
  CuPageTable t;
  t.picture = pictureId(edition, model == CuModel::Synthetic ? "Image3X" : "Image3");
  t.title = QStringLiteral("Dati anagrafici");
  t.fixedText = cuEdition(edition).workYear;
  t.fixedTextX = 162;
  t.fixedTextY = 24;
  // The foreign state's code has a different field number in each edition but the same spot on the
  // paper. Values are placed by their code, so with the wrong number the state would not be
  // printed.
  const char* country = edition == CuEditionId::Cu2015 ? "043" : "044";
  // A name and a surname of 31 characters each stand side by side after the fiscal code.
  t.pairs = {
      pair("001", "001", 42, 48, F::Plain, false, "Codice fiscale del sostituto"),
      pair("001", "002", 76, 48, F::Plain, true, "Cognome o denominazione"),
      pair("001", "003", 138, 48, F::Plain, true, "Nome"),
      pair("001", "004", 42, 56, F::Plain, true, "Comune"),
      pair("001", "005", 110, 56, F::Plain, false, "Prov."),
      pair("001", "006", 118, 56, F::Plain, false, "CAP"),
      pair("001", "007", 135, 56, F::Plain, true, "Indirizzo"),
      pair("001", "008", 42, 64, F::Plain, false, "Telefono"),
      pair("001", "009", 92, 64, F::Plain, true, "Indirizzo di posta elettronica"),
      pair("001", "010", 160, 64, F::Plain, false, "Codice attività"),
      pair("001", "011", 177, 64, F::Plain, false, "Codice sede"),
      pair("002", "001", 42, 77, F::Plain, false, "Codice fiscale del percipiente"),
      pair("002", "002", 76, 77, F::Plain, true, "Cognome o denominazione"),
      pair("002", "003", 138, 77, F::Plain, true, "Nome"),
      pair("002", "004", 42, 89, F::Plain, false, "Sesso"),
      pair("002", "005", 49, 89, F::DateBoxes, false, "Data di nascita"),
      pair("002", "006", 78, 89, F::Plain, true, "Comune di nascita"),
      pair("002", "007", 139, 89, F::Plain, false, "Prov."),
      pair("002", "008", 150, 89, F::Plain, false, "Categorie particolari"),
      pair("002", "009", 165, 89, F::Plain, false, "Eventi eccezionali"),
      pair("002", "020", 42, 102, F::Plain, true, "Domicilio fiscale al 1/1: comune"),
      pair("002", "021", 160, 102, F::Plain, false, "Prov."),
      pair("002", "022", 177, 102, F::Plain, false, "Codice comune"),
      pair("002", "023", 42, 114, F::Plain, true, "Domicilio fiscale al 1/1: comune"),
      pair("002", "024", 160, 114, F::Plain, false, "Prov."),
      pair("002", "025", 177, 114, F::Plain, false, "Codice comune"),
      pair("002", "030", 42, 126, F::Plain, false, "Codice fiscale del rappresentante"),
      pair("002", "040", 42, 138, F::Plain, false, "Codice di identificazione fiscale estero"),
      pair("002", "041", 88, 138, F::Plain, true, "Località di residenza estera"),
      pair("002", "042", 42, 150, F::Plain, true, "Via e numero civico"),
      pair("002", country, 177, 150, F::Plain, false, "Codice Stato estero"),
      pair("003", "001", 42, 163, F::DateBoxes, false, "Data"),
  };
  // Called once the list is complete, because each width depends on the next place of the same
  // line.
  fitToRoom(t.pairs);
  return t;
}

CuPageTable selfEmploymentTable(CuEditionId edition, CuModel model) {
  using F = CuValueForm;
  CuPageTable t;
  t.picture = pictureId(edition, model == CuModel::Synthetic ? "Image7X" : "Image7");
  t.title = QStringLiteral("Certificazione lavoro autonomo, provvigioni e redditi diversi");
  t.fixed = {
      slice(26, 16, 42, 12, F::Plain, "Codice fiscale del percipiente", 16),
      slice(18, 8, 183, 12, F::Number, "Mod. N.", 9),
  };
  struct Place {
    double x, y;
  };
  // Caption i belongs to field i + 1. The two empty ones, fields 20 and 21, are filled in below
  // because their meaning changes with the edition.
  static const char* const captions[] = {
      "Causale", "Anno", "Anticipazione", "Ammontare lordo corrisposto",
      "Somme non soggette a ritenuta per regime convenzionale", "Codice", "Altre somme non soggette a ritenuta",
      "Imponibile", "Ritenute a titolo di acconto", "Ritenute a titolo d'imposta", "Ritenute sospese",
      "Addizionale regionale a titolo d'acconto", "Addizionale regionale a titolo d'imposta",
      "Addizionale regionale sospesa", "Addizionale comunale a titolo d'acconto",
      "Addizionale comunale a titolo d'imposta", "Addizionale comunale sospesa", "Imponibile anni precedenti",
      "Ritenute operate anni precedenti", "", "", "Spese rimborsate", "Ritenute rimborsate"};
  QList<Place> places;
  QList<QString> names(std::begin(captions), std::end(captions));
  // The number of positions sets how many fields the page has: 23 for 2015 and 21 for 2016.
  if (edition == CuEditionId::Cu2015) {
    places = {{45, 40},  {60, 52},  {77, 52},  {105, 52}, {155, 52}, {47, 65},  {56, 65},  {105, 65},
              {155, 65}, {56, 78},  {105, 78}, {155, 78}, {56, 90},  {105, 90}, {155, 90}, {56, 102},
              {105, 102}, {155, 102}, {56, 115}, {105, 115}, {155, 115}, {56, 127}, {105, 127}};
    names[19] = QStringLiteral("Contributi previdenziali a carico del soggetto erogante");
    names[20] = QStringLiteral("Contributi previdenziali a carico del percipiente");
  } else {
    places = {{44, 36},  {59, 48},  {76, 48},  {104, 48}, {155, 48}, {46, 61},  {55, 61},
              {104, 61}, {155, 61}, {55, 74},  {104, 74}, {155, 74}, {55, 85},  {104, 85},
              {155, 85}, {55, 98},  {104, 98}, {155, 98}, {55, 110}, {104, 110}, {155, 110}};
    // The 2016 page has no contribution fields, so the two refunds move up from fields 22 and 23
    // to 20 and 21. The last two captions are then not reached by the loop.
    names[19] = names[21];
    names[20] = names[22];
  }
  for (int i = 0; i < places.size(); ++i) {
    const int field = i + 1;
    // Field 3 is the advance mark; the causale, the year and the code of the other sums are plain
    // text; the remaining fields are amounts.
    const CuValueForm form = field == 3 ? F::Mark : (field == 1 || field == 2 || field == 6) ? F::Plain : F::Amount;
    // The field code has three digits with leading zeros, so 7 becomes "007". The byte arrays are
    // named variables because pair() reads them through bare pointers.
    const QByteArray f = QStringLiteral("%1").arg(field, 3, 10, QChar(u'0')).toLatin1();
    const QByteArray caption = names[i].toUtf8();
    t.pairs.append(pair("001", f.constData(), places[i].x, places[i].y, form, false, caption.constData()));
  }
  fitToRoom(t.pairs);
  return t;
}

void place(ModelPages& pages, const CuPagePlace& p, const QString& text) {
  // The place is asked with the text as read from the record, before any formatting.
  if (!p.printsValue(text)) return;
  if (p.form == CuValueForm::CodeBoxes16 || p.form == CuValueForm::CompanyBoxes) {
    // A code's characters each in the middle of its cell of the comb the page draws for it; the
    // spread into boxes leaves them at whole characters of the font, off the paper's pitch.
    pages.placeInCells(combBox(p.xMm, p.yMm, cuCombSpread(p.form)), p.yMm, text);
    return;
  }
  const QString printed = formatCuValue(p.form, text);
  // Tested again after formatting: a mark other than "1" becomes empty, and a blank amount becomes
  // 18 blanks.
  if (isBlank(printed)) return;
  // A text longer than its box (a file's 100-character e-mail address, a code in a province's
  // place) is drawn smaller to fit the box rather than cut, or run over the next box or off the
  // sheet.
  pages.placeText(p.xMm, p.yMm, printed, p.characters);
}

// A value record B holds whole that a D record carries only as far as a pair and its one
// continuation go (31 characters): the agent's name of 60 characters, the e-mail address.
struct WholeValue {
  QString section;
  QString field;
  QString carried;  // the value as the walk of a D record reads it
  QString whole;
};

QList<WholeValue> wholeValues(QStringView b) {
  struct Column {
    const char* field;
    int column;
    int width;
  };
  // Field 002 appears twice because record B keeps a company's name and a person's surname in
  // separate columns, while a D record has one field for either.
  static constexpr Column columns[] = {{"002", 137, 60}, {"002", 93, 24}, {"003", 117, 20}, {"009", 197, 100}};
  QList<WholeValue> values;
  for (const Column& c : columns) {
    WholeValue v{QStringLiteral("001"), QString::fromLatin1(c.field), {}, recordColumns(b, c.column, c.width).trimmed()};
    // What the file's D records hold of it, as the file is written: a record of blanks takes any
    // one pair, and one that took none would carry nothing of it.
    FixedRecord d(u'D');
    // The value is written as a pair and read back by the same walk the printing uses, so
    // `carried` is cut exactly as a D record's value will be. The first pair is read only if
    // addPair succeeded; otherwise `carried` stays empty.
    if (d.addPair(QString(QStringLiteral("DA") + v.section + v.field), v.whole, PairForm::Long))
      v.carried = joinedPairs(d.line(), [](const QString&, const QString&) { return true; }).constFirst().value;
    // Only values that lose something are kept. A 60-character name is carried as 31 and goes into
    // the list; a 20-character first name comes back whole and does not.
    if (v.carried != v.whole) values.append(v);
  }
  return values;
}

void printPage(ModelPages& pages, const CuPageTable& table, QStringView line, const QList<WholeValue>& wholes = {}) {
  pages.beginPage(table.picture);
  if (!table.fixedText.isEmpty()) pages.placeText(table.fixedTextX, table.fixedTextY, table.fixedText, table.fixedTextCharacters);
  for (const CuPagePlace& p : table.fixed) place(pages, p, recordColumns(line, p.column, p.width));
  // The cover has no pairs, so its record is not walked for them.
  if (table.pairs.isEmpty()) return;
  // The map points into the table's own list, so the table must outlive this call. If two places
  // had the same code, the later one would win.
  std::map<std::pair<QString, QString>, const CuPagePlace*> byCode;
  for (const CuPagePlace& p : table.pairs) byCode[{p.section, p.field}] = &p;
  const auto find = [&](const QString& section, const QString& field) -> const CuPagePlace* {
    const auto it = byCode.find({section, field});
    return it == byCode.end() ? nullptr : it->second;
  };
  // The walk has to know which fields may run on into a continuation, and the table tells it. A
  // code without a place counts as not joined.
  const QList<CuPrintPair> walked = walkCuPairs(line, [&](const QString& section, const QString& field) {
    const CuPagePlace* p = find(section, field);
    return p && p->joined;
  });
  const auto whole = [&](const CuPrintPair& value) {
    // The value has to match as well as the code. A D record whose text differs from what record B
    // would have carried there keeps its own text.
    for (const WholeValue& w : wholes)
      if (w.section == value.section && w.field == value.field && w.carried == value.value) return w.whole;
    return value.value;
  };
  // A pair whose code has no place on this page is passed over without a message.
  for (const CuPrintPair& value : walked)
    if (const CuPagePlace* p = find(value.section, value.field)) place(pages, *p, whole(value));
}

void printPersonalDataPage(ModelPages& pages, CuEditionId edition, CuModel model, QStringView line,
                           const QList<WholeValue>& wholes) {
  printPage(pages, cuPageTable(edition, CuPage::PersonalData, model), line, wholes);
}

} // namespace

QString SpaceDateIntoBoxes(const QString& text) { return spreadDate(text, 3); }

QString SpaceCodeIntoBoxes(const QString& text) { return spreadOverBoxes(text, CodeBoxGaps); }

// Runs a sample of full length through formatCuValue: 8 digits for a date, 11 characters for a
// company code, 16 for the others. The page picture and place() both take the comb from here, so
// the drawn cells and the printed characters stay in step.
QString cuCombSpread(CuValueForm form) {
  if (form == CuValueForm::DateBoxes) return formatCuValue(form, QStringLiteral("31122016"));
  return formatCuValue(form, QString(form == CuValueForm::CompanyBoxes ? 11 : 16, u'W'));
}

QString formatCuValue(CuValueForm form, const QString& text) {
  switch (form) {
    case CuValueForm::Plain: return text;
    // Any text but exactly "1" prints nothing, "0" included.
    case CuValueForm::Mark: return text == u"1" ? QStringLiteral("X") : QString();
    case CuValueForm::Number: return numberText(numericValueOf(text));
    // A 7-character amount gets 11 blanks in front. One longer than 18 is left whole, not cut.
    case CuValueForm::Amount: return text.rightJustified(18, u' ');
    case CuValueForm::CodeBoxes16: return spreadOverBoxes(text, HeadingCodeBoxGaps);
    case CuValueForm::CompanyBoxes: return SpaceCodeIntoBoxes(text);
    case CuValueForm::DateBoxes: return SpaceDateIntoBoxes(text);
  }
  return text;
}

QList<CuPrintPair> walkCuPairs(QStringView line,
                               const std::function<bool(const QString&, const QString&)>& joined) {
  return joinedPairs(line, joined);
}

const CuPageTable& cuPageTable(CuEditionId edition, CuPage page, CuModel model) {
  // All 12 tables (two editions, two models, three pages) are built on the first call and then
  // only read, so the references stay valid. A new edition has to be added to this loop, or at()
  // throws for it.
  static const std::map<std::tuple<CuEditionId, CuPage, CuModel>, CuPageTable> tables = [] {
    std::map<std::tuple<CuEditionId, CuPage, CuModel>, CuPageTable> all;
    for (CuEditionId e : {CuEditionId::Cu2015, CuEditionId::Cu2016})
      for (CuModel m : {CuModel::Ordinary, CuModel::Synthetic}) {
        // The cover does not depend on the model; it is stored under both so that each combination
        // can be looked up.
        all[{e, CuPage::Cover, m}] = coverTable(e);
        all[{e, CuPage::PersonalData, m}] = personalDataTable(e, m);
        all[{e, CuPage::SelfEmployment, m}] = selfEmploymentTable(e, m);
      }
    return all;
  }();
  return tables.at({edition, page, model});
}

void PrintCuCoverPage(ModelPages& pages, CuEditionId edition, QStringView line) {
  printPage(pages, cuPageTable(edition, CuPage::Cover, CuModel::Ordinary), line);
}

// `cover` is the record the whole names are read from. It is worked out again at each call,
// whereas composeCuPrint does it once for the file.
void PrintCuPersonalDataPage(ModelPages& pages, CuEditionId edition, CuModel model, QStringView line,
                             QStringView cover) {
  printPersonalDataPage(pages, edition, model, line, wholeValues(cover));
}

void PrintCuSelfEmploymentPage(ModelPages& pages, CuEditionId edition, CuModel model, QStringView line) {
  printPage(pages, cuPageTable(edition, CuPage::SelfEmployment, model), line);
}

CuPrintComposition composeCuPrint(CuEditionId edition, CuModel model, const QByteArray& bytes,
                                  const QString& fileName, const std::function<bool(int, int)>& keepGoing) {
  // The synthetic model has no cover page; the 2015 edition knows only the ordinary one.
  const CuModel used = edition == CuEditionId::Cu2015 ? CuModel::Ordinary : model;
  TelematicPrint print;
  print.incompleteMessage = QStringLiteral("Il file \"%1\" è incompleto").arg(fileName);
  // Five characters from offset 15, the 16th to the 20th of the line, must equal the edition's
  // supply code, such as "CUR15".
  print.markedFile = [&](QStringView line) { return line.mid(15, 5) == cuEdition(edition).supplyCode; };
  // Kept outside the callback because one record fills it and later ones read it. The callbacks
  // hold references to these locals, which works because they are used before this function
  // returns.
  QList<WholeValue> wholes;
  print.printRecord = [&](ModelPages& pages, int index, QStringView line) {
    if (index == 1) {
      // Done for the synthetic model too: it prints no cover, but its personal data pages still
      // need the whole values.
      wholes = wholeValues(line);
      if (used == CuModel::Ordinary) PrintCuCoverPage(pages, edition, line);
    } else if (line.startsWith(u'D')) {
      printPersonalDataPage(pages, edition, used, line, wholes);
    } else if (line.startsWith(u'H')) {
      PrintCuSelfEmploymentPage(pages, edition, used, line);
    }
  };
  return composeTelematicPrint(bytes, print, keepGoing);
}

} // namespace zenfo
