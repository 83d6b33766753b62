/*
 * Reads the six tables of an installation folder into one InstallationData and stops at the first
 * thing it cannot accept, leaving an Italian message in `error`. Each loader opens its table
 * through openTable, which insists on the columns the loader will ask for, then checks the cells
 * with the small parsers at the top and fills its own part of the result. The parameters go
 * through a map from field name to setter, which doubles as the list of fields still to be given.
 * The chart is read in two passes, because an account takes its side and code from its group.
 */
#include "archives/installation_data.h"

#include "archives/tsv_table.h"
#include "common/currency.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <map>

namespace zenfo {

namespace {

using Row = TsvTable::Row;

// The header is checked before a loader asks for a cell by column name. Missing columns are
// gathered into one message, so the table can be completed in one go; `error` is also handed to
// the load itself.
bool openTable(const QString& folder, const char* file, const QStringList& columns, TsvTable& table,
               QString& error) {
  if (!table.load(QDir(folder).filePath(QString::fromLatin1(file)), error))
    return false;
  const QStringList missing = table.missingColumns(columns);
  if (!missing.isEmpty()) {
    error = table.name() + QStringLiteral(": mancano le colonne ") + missing.join(QStringLiteral(", "));
    return false;
  }
  return true;
}

// Accepts an optional minus and digits, within min and max inclusive. `out` is written only on
// success, so the caller's value survives a refusal.
bool wholeNumber(const QString& text, int min, int max, int& out) {
  // toInt alone would also take a leading plus sign or surrounding blanks; the pattern turns those
  // away first.
  static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
  if (!digits.match(text).hasMatch())
    return false;
  bool ok = false;
  const int value = text.toInt(&ok);
  // Digits can match the pattern and still overflow an int, as "99999999999" does; then `ok` is
  // false.
  if (!ok || value < min || value > max)
    return false;
  out = value;
  return true;
}

// "#RRGGBB" as the colour value the windows store: red in the lowest byte.
bool colourValue(const QString& text, int32_t& out) {
  static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  if (!hex.match(text).hasMatch())
    return false;
  const uint32_t rgb = text.mid(1).toUInt(nullptr, 16);
  // Red and blue change places and green stays: "#FF8040" is read as 0xFF8040 and becomes
  // 0x4080FF. The largest result is 0xFFFFFF, so it fits the signed type without turning negative.
  out = int32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
  return true;
}

// Rates and amounts are written as decimals ("22", "25,82") and stored as the exact double of
// their value, never through a binary conversion of the text.
bool decimalValue(const QString& text, double& out) {
  const auto value = Currency::fromText(text);
  if (!value)
    return false;
  out = value->toDouble();
  return true;
}

QString quoted(const QString& text) {
  return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// --- model company -------------------------------------------------------------------------

bool loadModelCompany(const QString& folder, InstallationData& out, QString& error) {
  TsvTable t;
  if (!openTable(folder, ModelCompanyTable,
                 {"codice", "ragione_sociale", "indirizzo", "citta", "partita_iva"}, t, error))
    return false;
  // The count is tested before front() is called, which has no defined result on an empty table.
  if (t.rows().size() != 1) {
    error = t.name() + QStringLiteral(": serve esattamente una riga");
    return false;
  }
  const Row& r = t.rows().front();
  static const QRegularExpression code(QStringLiteral("^[A-Z]{2}$"));
  out.modelCompanyCode = t.cell(r, "codice");
  if (!code.match(out.modelCompanyCode).hasMatch()) {
    error = t.where(r, QStringLiteral("il codice deve essere di due lettere maiuscole"));
    return false;
  }
  // The reference writes straight into `out`, so a refusal further down leaves the new values
  // there. The reset comes first so that fields this table does not give hold their defaults and
  // nothing from an earlier load.
  CompanyRecord& c = out.modelCompany;
  c = {};
  c.CompanyName = t.cell(r, "ragione_sociale");
  c.CompanyAddress = t.cell(r, "indirizzo");
  c.CompanyCity = t.cell(r, "citta");
  c.CompanyVatNumber = t.cell(r, "partita_iva");
  c.SlotUsed = 1;
  c.SlotActive = 1;
  // Only the name must be filled in; address, city and VAT number may be empty. size() counts
  // UTF-16 units, so an accented letter such as "à" normally counts as one, not as its two UTF-8
  // bytes.
  if (c.CompanyName.isEmpty() || c.CompanyName.size() > 40 || c.CompanyAddress.size() > 40 ||
      c.CompanyCity.size() > 40 || c.CompanyVatNumber.size() > 16) {
    error = t.where(r, QStringLiteral("ragione sociale obbligatoria; al massimo 40 caratteri per ragione sociale, "
                                      "indirizzo e città, 16 per la partita iva"));
    return false;
  }
  return true;
}

// --- VAT codes -----------------------------------------------------------------------------

bool loadVatCodes(const QString& folder, InstallationData& out, QString& error) {
  TsvTable t;
  if (!openTable(folder, VatCodeTable, {"riga", "codice", "aliquota", "indetraibile", "descrizione"}, t, error))
    return false;
  // Marks the rows already met: it catches a row given twice during the loop and a row never given
  // after it.
  std::array<bool, VatCodeRowCount> seen{};
  std::map<QString, QString> codes; // upper-cased code -> as written
  for (const Row& r : t.rows()) {
    const QString key = t.cell(r, "riga");
    int row = -1;
    // The cell is compared as text with the key of each row, not as a number: where the key is
    // "01", a cell holding "1" does not match. `row` stays -1 when nothing matches.
    for (int i = 0; i < VatCodeRowCount; ++i)
      if (key == QString::fromStdString(vatCodeRowKey(i)))
        row = i;
    if (row < 0) {
      error = t.where(r, QStringLiteral("riga %1 sconosciuta: le righe sono \"0\" e da \"01\" a \"24\"").arg(quoted(key)));
      return false;
    }
    if (seen[row]) {
      error = t.where(r, QStringLiteral("la riga %1 compare due volte").arg(quoted(key)));
      return false;
    }
    seen[row] = true;
    VatCodeRecord v;
    v.VatCode = t.cell(r, "codice");
    v.VatDescription = t.cell(r, "descrizione");
    const QString rate = t.cell(r, "aliquota");
    const QString kind = t.cell(r, "indetraibile");
    // Rows not in use must still be listed, with these four cells empty. They skip the checks
    // below and are not entered in `codes`, or the second empty code would be refused as a
    // duplicate.
    if (v.VatCode.isEmpty() && rate.isEmpty() && kind.isEmpty() && v.VatDescription.isEmpty()) {
      out.vatCodes[row] = v; // a row not in use
      continue;
    }
    if (v.VatCode.isEmpty()) {
      error = t.where(r, QStringLiteral("una riga senza codice deve restare tutta vuota"));
      return false;
    }
    // decimalValue runs first, so the range is tested on a rate that was really read. Both ends
    // are allowed: 0 and 99 pass.
    if (!decimalValue(rate, v.VatRate) || v.VatRate < 0 || v.VatRate > 99) {
      error = t.where(r, QStringLiteral("aliquota %1: serve un numero da 0 a 99").arg(quoted(rate)));
      return false;
    }
    int percent = 0;
    if (kind != "0" && kind != "100") {
      error = t.where(r, QStringLiteral("indetraibile %1: 0 oppure 100").arg(quoted(kind)));
      return false;
    }
    // The text is already known to be "0" or "100", so this conversion cannot fail and its answer
    // is not looked at.
    wholeNumber(kind, 0, 100, percent);
    v.NonDeductiblePercent = int16_t(percent);
    // Codes must differ by more than case: with "Es10" stored under "ES10", a later "ES10" is
    // refused. The map keeps the first spelling so that the message can quote the code it collides
    // with.
    const auto [it, fresh] = codes.emplace(v.VatCode.toUpper(), v.VatCode);
    if (!fresh) {
      error = t.where(r, QStringLiteral("il codice %1 è già usato come %2").arg(quoted(v.VatCode), quoted(it->second)));
      return false;
    }
    out.vatCodes[row] = v;
  }
  // The lowest missing row is the one reported, by its key, so several missing rows show up one at
  // a time.
  for (int i = 0; i < VatCodeRowCount; ++i)
    if (!seen[i]) {
      error = t.name() + QStringLiteral(": manca la riga %1").arg(quoted(QString::fromStdString(vatCodeRowKey(i))));
      return false;
    }
  return true;
}

// --- payment terms -------------------------------------------------------------------------

bool loadPaymentTerms(const QString& folder, InstallationData& out, QString& error) {
  TsvTable t;
  if (!openTable(folder, PaymentTermsTable,
                 {"descrizione", "tipo", "rate", "mesi", "giorno", "agosto", "salta_agosto"}, t, error))
    return false;
  if (t.rows().size() > 2000) {
    error = t.name() + QStringLiteral(": al massimo 2000 condizioni");
    return false;
  }
  // Descriptions are compared exactly as written, so two that differ only in case both pass,
  // unlike the VAT codes.
  QSet<QString> names;
  // Records are appended one by one below; without this a second load into the same object would
  // add to the first. After a refusal the list holds the terms that came before the bad row.
  out.paymentTerms.clear();
  for (const Row& r : t.rows()) {
    PaymentTermsRecord p;
    p.TermsDescription = t.cell(r, "descrizione");
    p.PaymentKind = t.cell(r, "tipo");
    if (p.TermsDescription.isEmpty() || p.TermsDescription.size() > 30) {
      error = t.where(r, QStringLiteral("la descrizione è obbligatoria, al massimo 30 caratteri"));
      return false;
    }
    if (names.contains(p.TermsDescription)) {
      error = t.where(r, QStringLiteral("%1 compare due volte").arg(quoted(p.TermsDescription)));
      return false;
    }
    names.insert(p.TermsDescription);
    if (p.PaymentKind != "rd" && p.PaymentKind != "rb" && !p.PaymentKind.isEmpty()) {
      error = t.where(r, QStringLiteral("tipo %1: rd, rb o vuoto").arg(quoted(p.PaymentKind)));
      return false;
    }
    int count = 0, months = 0, day = 0, august = 0, skip = 0;
    // The chain stops at the first cell that is not a number in its range, and the later variables
    // keep their 0. They are used only when the whole chain succeeded.
    const bool numbers = wholeNumber(t.cell(r, "rate"), 0, 4, count) && wholeNumber(t.cell(r, "mesi"), 0, 5, months) &&
                         wholeNumber(t.cell(r, "giorno"), 0, 30, day) && wholeNumber(t.cell(r, "agosto"), 0, 2, august) &&
                         wholeNumber(t.cell(r, "salta_agosto"), 0, 1, skip);
    // The range alone would let a day such as 25 through; only these five values are accepted. Day
    // 0 is among them and may go with instalments too.
    if (!numbers || (day != 0 && day != 10 && day != 15 && day != 20 && day != 30)) {
      error = t.where(r, QStringLiteral("rate da 0 a 4, mesi da 0 a 5, giorno 0, 10, 15, 20 o 30, agosto da 0 a 2, "
                                        "salta_agosto 0 o 1"));
      return false;
    }
    // The combinations the terms window can store, and no other.
    if (p.PaymentKind.isEmpty() && (count || months || day || august || skip)) {
      error = t.where(r, QStringLiteral("senza tipo (solo descrizione) rate, mesi, giorno e regole di agosto sono 0"));
      return false;
    }
    // Only months and day are held to 0 here. The August cells are not part of this test, so a
    // term with a kind and no instalments may still carry one August rule.
    if (!p.PaymentKind.isEmpty() && count == 0 && (months || day)) {
      error = t.where(r, QStringLiteral("a vista (rate 0) mesi e giorno sono 0"));
      return false;
    }
    // A count above 0 implies a kind by now, since the first combination check refused it without
    // one. "rb" with 2 instalments, 1 month, day 30 and no August rule passes every test.
    if (count > 0 && months == 0) {
      error = t.where(r, QStringLiteral("con le rate i mesi alla prima scadenza vanno da 1 a 5"));
      return false;
    }
    if (august != 0 && skip != 0) {
      error = t.where(r, QStringLiteral("al massimo una regola di agosto"));
      return false;
    }
    p.InstalmentCount = int16_t(count);
    p.MonthsToFirstDue = int16_t(months);
    p.DueDay = int16_t(day);
    p.AugustRule = int16_t(august);
    p.SkipAugust = int16_t(skip);
    out.paymentTerms.push_back(p);
  }
  // The standard term is sought by its exact text, case included, because `names` holds the
  // descriptions as written. The length is passed along since a string view need not end in a zero
  // byte.
  const QString standard = QString::fromUtf8(DefaultPaymentTerms.data(), qsizetype(DefaultPaymentTerms.size()));
  if (!names.contains(standard)) {
    error = t.name() + QStringLiteral(": manca %1, la condizione proposta a ogni nuovo cliente e fornitore").arg(quoted(standard));
    return false;
  }
  return true;
}

// --- parameters ----------------------------------------------------------------------------

bool assignValue(int16_t& target, const QString& text) {
  // Parsed as an int against the limits of int16_t before it is narrowed, so 40000 is refused
  // rather than wrapped to a negative value. A "#RRGGBB" text is refused too, since it is no whole
  // number.
  int v = 0;
  if (!wholeNumber(text, INT16_MIN, INT16_MAX, v))
    return false;
  target = int16_t(v);
  return true;
}
// A 32-bit field may be written as a colour or as a plain number: "#0000FF" and "16711680" store
// the same value. A text that starts with "#" but is not a proper colour fails; it is not tried as
// a number.
bool assignValue(int32_t& target, const QString& text) {
  if (text.startsWith(u'#'))
    return colourValue(text, target);
  int v = 0;
  if (!wholeNumber(text, INT32_MIN, INT32_MAX, v))
    return false;
  target = v;
  return true;
}
bool assignValue(double& target, const QString& text) { return decimalValue(text, target); }
// Takes whatever the cell holds, the empty text included. The text fields that need more are
// checked in loadParameters once the whole record is filled.
bool assignValue(QString& target, const QString& text) {
  target = text;
  return true;
}

using ParamSetter = std::function<bool(ParamRecord&, const QString&)>;

// The type of the member picks the assignValue overload at compile time, so a parameter's text is
// judged by the type of the field it goes to. A member of a new type needs an overload of its own.
template <typename M>
std::pair<QString, ParamSetter> paramField(const char* name, M ParamRecord::*member) {
  // The setter holds the pointer to the member, not a record, so the map can be built before there
  // is a record to fill.
  return {QString::fromLatin1(name), [member](ParamRecord& r, const QString& v) { return assignValue(r.*member, v); }};
}

// Every field of the record that carries a meaning; the spare ones stay empty or zero.
std::map<QString, ParamSetter> paramFields() {
  using R = ParamRecord;
  // A field added to this list becomes compulsory in the parameters table, because loadParameters
  // refuses a table that leaves any entry of the map unused.
  std::map<QString, ParamSetter> fields{
      paramField("BackgroundColor", &R::BackgroundColor),
      paramField("PrintFontParam", &R::PrintFontParam),
      paramField("MinimumVatDebit", &R::MinimumVatDebit),
      paramField("MailClient", &R::MailClient),
      paramField("ShowToolbar", &R::ShowToolbar),
      paramField("ShowStatusBar", &R::ShowStatusBar),
      paramField("CreditNoteDueDatesParam", &R::CreditNoteDueDatesParam),
      paramField("PrintFontSizeParam", &R::PrintFontSizeParam),
      paramField("LinesPerPageParam", &R::LinesPerPageParam),
      paramField("ShowAgendaAtStart", &R::ShowAgendaAtStart),
      paramField("ReminderSkipLines", &R::ReminderSkipLines),
      paramField("ParamsSaved", &R::ParamsSaved),
      paramField("BackupReminderDays", &R::BackupReminderDays),
      paramField("ShowBackgroundPicture", &R::ShowBackgroundPicture),
      paramField("AutoCompleteParam", &R::AutoCompleteParam),
      paramField("TopMarginMm", &R::TopMarginMm),
      paramField("LeftMarginMm", &R::LeftMarginMm),
      paramField("PrintOrientation", &R::PrintOrientation),
      paramField("NonDeductibleVatParam", &R::NonDeductibleVatParam),
      paramField("ThemeIndex", &R::ThemeIndex),
      paramField("ParamsInitialized", &R::ParamsInitialized),
      paramField("ImageCaptureParam", &R::ImageCaptureParam),
      paramField("ImageFormat", &R::ImageFormat),
      paramField("AlternativeSettlementWindow", &R::AlternativeSettlementWindow),
      paramField("PreviewZoom", &R::PreviewZoom),
      paramField("NotesEditorKind", &R::NotesEditorKind),
      paramField("ImageFolder", &R::ImageFolder),
      paramField("MailProgramPath", &R::MailProgramPath),
  };
  // The twelve lines of the reminder letter.
  for (int i = 1; i <= 12; ++i)
    fields.emplace(QStringLiteral("ReminderLetterLines(%1)").arg(i), [i](ParamRecord& r, const QString& v) {
      // Line i goes to element i, so element 0 is not written here. `i` is captured by value: the
      // setters run after the loop has ended, when a reference to it would be dangling.
      r.ReminderLetterLines[size_t(i)] = v;
      return true;
    });
  return fields;
}

bool loadParameters(const QString& folder, InstallationData& out, QString& error) {
  TsvTable t;
  if (!openTable(folder, ParametersTable, {"campo", "valore"}, t, error))
    return false;
  // Doubles as the checklist of the load: what is still in it has not been given yet.
  auto fields = paramFields();
  ParamRecord p;
  for (const Row& r : t.rows()) {
    const QString name = t.cell(r, "campo");
    const QString value = t.cell(r, "valore");
    auto it = fields.find(name);
    if (it == fields.end()) {
      error = t.where(r, QStringLiteral("campo %1 sconosciuto, o già dato").arg(quoted(name)));
      return false;
    }
    if (!it->second(p, value)) {
      error = t.where(r, QStringLiteral("valore %1 non valido per %2").arg(quoted(value), name));
      return false;
    }
    // Removing the field makes a second row for it fail the lookup above, which is why that
    // message says "unknown, or already given". `it` must not be used after this.
    fields.erase(it);
  }
  if (!fields.empty()) {
    QStringList missing;
    // The map is ordered by name, so the missing fields are listed alphabetically and not in the
    // order of paramFields.
    for (const auto& [name, setter] : fields)
      missing.append(name);
    error = t.name() + QStringLiteral(": mancano i campi ") + missing.join(QStringLiteral(", "));
    return false;
  }
  // The values without which the program would start wrongly.
  static const QStringList zooms{"40", "50", "60", "70", "75", "80", "85", "90", "95", "100", "110", "120", "130", "140", "150"};
  // The table has to give this field and has to give 0. A default left unwritten would not do,
  // since the field would then be reported as missing.
  if (p.ParamsInitialized != 0) {
    error = t.name() + QStringLiteral(": ParamsInitialized è 0, perché il primo avvio scriva i suoi valori");
    return false;
  }
  // The zoom is a text field and is compared as text, so "100%" or "075" is refused although the
  // number would fit.
  if (!zooms.contains(p.PreviewZoom)) {
    error = t.name() + QStringLiteral(": PreviewZoom è uno di ") + zooms.join(QStringLiteral(", "));
    return false;
  }
  // One message covers four fields, so it does not tell which of them is wrong. Negative numbers,
  // which the int parsers accept, are stopped by the lower limits.
  if (p.PrintFontParam.isEmpty() || p.PrintFontSizeParam < 2 || p.LinesPerPageParam < 1 || p.BackupReminderDays < 1) {
    error = t.name() + QStringLiteral(": servono il carattere di stampa, una dimensione da 2, le righe per pagina e i giorni "
                                      "del promemoria di backup");
    return false;
  }
  if (p.ThemeIndex < 0 || p.ThemeIndex > 3) {
    error = t.name() + QStringLiteral(": ThemeIndex va da 0 a 3");
    return false;
  }
  // Assigned only after every check, so a refused table leaves the parameters in `out` as they
  // were.
  out.parameters = p;
  return true;
}

// --- notes parameters ----------------------------------------------------------------------

bool loadNotesParameters(const QString& folder, InstallationData& out, QString& error) {
  TsvTable t;
  if (!openTable(folder, NotesParametersTable, {"finestra", "scheda", "etichetta", "colore", "colore_etichetta"}, t,
                 error))
    return false;
  NotesParamRecord n;
  QSet<QString> seen;
  for (const Row& r : t.rows()) {
    const QString window = t.cell(r, "finestra");
    const QString tab = t.cell(r, "scheda");
    const QString id = window + "/" + tab;
    if (seen.contains(id)) {
      error = t.where(r, QStringLiteral("scheda %1 già data").arg(quoted(id)));
      return false;
    }
    seen.insert(id);
    int32_t colour = 0;
    // The colour is read before the window and tab are judged, since the cover needs it as much as
    // the numbered tabs. A row with several mistakes is therefore reported for its colour first.
    if (!colourValue(t.cell(r, "colore"), colour)) {
      error = t.where(r, QStringLiteral("colore %1: serve #RRGGBB").arg(quoted(t.cell(r, "colore"))));
      return false;
    }
    // The cover has a colour and nothing else: its label and ink cells are not looked at and may
    // hold anything.
    if (window == "Notebook" && tab == "copertina") {
      n.NotebookCoverColor = colour;
      continue;
    }
    const bool notebook = window == "Notebook";
    if (!notebook && window != "Notecards") {
      error = t.where(r, QStringLiteral("finestra %1: Notebook o Notecards").arg(quoted(window)));
      return false;
    }
    int number = 0;
    // The upper limit depends on the window, 5 for the Notebook and 8 for the Notecards.
    // `notebook` is reliable here because any other window name was refused just above.
    if (!wholeNumber(tab, 1, notebook ? 5 : 8, number)) {
      error = t.where(r, QStringLiteral("scheda %1: da 1 a %2").arg(quoted(tab)).arg(notebook ? 5 : 8));
      return false;
    }
    const QString ink = t.cell(r, "colore_etichetta");
    if (ink != "bianco" && ink != "nero") {
      error = t.where(r, QStringLiteral("colore_etichetta %1: bianco o nero").arg(quoted(ink)));
      return false;
    }
    // White ink is stored as 1 and black as 2; the test above has left no third text.
    const int16_t inkValue = ink == "bianco" ? 1 : 2;
    // Element n holds tab n - 1, as the notes windows read them.
    (notebook ? n.NotebookTabColor : n.NotecardTabColor)[size_t(number)] = colour;
    (notebook ? n.NotebookTabLabel : n.NotecardTabLabel)[size_t(number)] = t.cell(r, "etichetta");
    (notebook ? n.NotebookLabelInk : n.NotecardLabelInk)[size_t(number)] = inkValue;
  }
  if (seen.size() != 1 + 5 + 8) {
    error = t.name() + QStringLiteral(": servono la copertina, le schede da 1 a 5 del Notebook e da 1 a 8 delle Notecards");
    return false;
  }
  // The record is built in a local and handed over whole, so a refusal leaves the earlier notes
  // parameters in place.
  out.notesParameters = n;
  return true;
}

// --- chart of accounts ---------------------------------------------------------------------

std::string fiveDigits(int n) {
  // Pads with zeros to five places, in base 10: 7 gives "00007" and 123 gives "00123". With equal
  // lengths, text order and number order agree.
  return QStringLiteral("%1").arg(n, 5, 10, QChar(u'0')).toStdString();
}

bool loadChart(const QString& folder, InstallationData& out, QString& error) {
  TsvTable t;
  if (!openTable(folder, ChartTable, {"numero", "tipo", "mastro", "sezione", "descrizione"}, t, error))
    return false;
  // The pointers refer to rows owned by `t`, which stays unchanged until the function returns.
  // Sorting by number also makes both passes run in number order whatever the order of the lines.
  std::map<int, const Row*> byNumber;
  for (const Row& r : t.rows()) {
    int number = 0;
    if (!wholeNumber(t.cell(r, "numero"), 1, PredefinedAccountCount, number)) {
      error = t.where(r, QStringLiteral("numero %1: da 1 a %2").arg(quoted(t.cell(r, "numero"))).arg(PredefinedAccountCount));
      return false;
    }
    // Numbers are compared by value, so "7" and "007" collide here.
    if (!byNumber.emplace(number, &r).second) {
      error = t.where(r, QStringLiteral("il numero %1 compare due volte").arg(number));
      return false;
    }
  }
  // Each number is distinct and lies between 1 and the count, so having that many of them means
  // that none is missing.
  if (int(byNumber.size()) != PredefinedAccountCount) {
    error = t.name() + QStringLiteral(": servono tutti i conti predefiniti da 1 a %1").arg(PredefinedAccountCount);
    return false;
  }
  QSet<QString> names;
  // Emptied early and filled again only at the very end: a refusal from here on leaves an empty
  // chart, while one before this line leaves the earlier chart.
  out.chart.clear();
  // Groups first, so that every account finds its group's side whatever the order of the lines.
  std::map<int, AccountRecord> records;
  // The first pass stores the groups ("m"), the second the accounts ("cc"). A wrong type is met in
  // the first pass already, because the type is tested before the row is skipped.
  for (const bool groups : {true, false}) {
    for (const auto& [number, row] : byNumber) {
      const Row& r = *row;
      const QString type = t.cell(r, "tipo");
      if (type != "m" && type != "cc") {
        error = t.where(r, QStringLiteral("tipo %1: m mastro o cc conto").arg(quoted(type)));
        return false;
      }
      if ((type == "m") != groups)
        continue;
      AccountRecord a;
      const std::string key = fiveDigits(number);
      a.AccountName = t.cell(r, "descrizione");
      a.AccountType = type;
      if (a.AccountName.trimmed() != a.AccountName || a.AccountName.isEmpty() || a.AccountName.size() > 30) {
        error = t.where(r, QStringLiteral("descrizione obbligatoria, al massimo 30 caratteri, senza spazi in testa o in coda"));
        return false;
      }
      // One set serves both passes, so an account may not share its description with a group
      // either, even in different case.
      if (names.contains(a.AccountName.toUpper())) {
        error = t.where(r, QStringLiteral("la descrizione %1 è già usata").arg(quoted(a.AccountName)));
        return false;
      }
      names.insert(a.AccountName.toUpper());
      const QString side = t.cell(r, "sezione");
      const QString mastroText = t.cell(r, "mastro");
      if (groups) {
        if (!mastroText.isEmpty() || (side != "c" && side != "r")) {
          error = t.where(r, QStringLiteral("un mastro ha la sezione c o r e nessun mastro"));
          return false;
        }
        // Group 3 gets the number "00003" and the full code "0000300000": its own five digits,
        // then five zeros where an account has its number.
        a.MastroNumber = QString::fromStdString(key);
        a.AccountSide = side;
        a.FullAccountCode = QString::fromStdString(key) + QStringLiteral("00000");
      } else {
        int mastro = 0;
        // A text that is no valid number goes straight to end(), so it ends in the same message as
        // a number that is not found.
        const auto group = wholeNumber(mastroText, 1, PredefinedAccountCount, mastro) ? records.find(mastro) : records.end();
        // Accounts stored earlier in this pass are in `records` too, so finding the number is not
        // enough: if 10 is an account, account 12 cannot name it as its group. The test for end()
        // has to come first.
        if (group == records.end() || group->second.AccountType != "m") {
          error = t.where(r, QStringLiteral("il mastro %1 non è un mastro del piano").arg(quoted(mastroText)));
          return false;
        }
        // The side of an account may be left empty, since it is copied from the group below; when
        // given, it must agree.
        if (!side.isEmpty() && side != group->second.AccountSide) {
          error = t.where(r, QStringLiteral("la sezione di un conto è quella del suo mastro"));
          return false;
        }
        a.MastroNumber = group->second.MastroNumber;
        a.AccountSide = group->second.AccountSide;
        // Account 25 of group 3 gets "0000300025". The first five digits are the group's, so the
        // codes of a group and its accounts sort together, the group first.
        a.FullAccountCode = a.MastroNumber + QString::fromStdString(key);
      }
      records.emplace(number, a);
    }
  }
  for (const std::string_view party : {CustomersMastroKey, SuppliersMastroKey}) {
    // The iterator is used without a test for end(). That holds because every number from 1 to
    // PredefinedAccountCount is in `records` by now, so both keys have to stay within that range.
    const auto it = records.find(std::stoi(std::string(party)));
    if (it->second.AccountType != "m") {
      error = t.name() + QStringLiteral(": il numero %1 è il mastro dei clienti (1) o dei fornitori (2)").arg(it->first);
      return false;
    }
  }
  // The map hands the records over in ascending number order, groups and accounts mixed, each with
  // its five-digit key.
  for (const auto& [number, record] : records)
    out.chart.push_back({fiveDigits(number), record});
  return true;
}

} // namespace

// The chain ends at the first loader that fails, so `error` speaks of one table and the later ones
// are not read. After false, `out` can hold new parts beside old or half-filled ones and is not to
// be used.
bool loadInstallationData(const QString& folder, InstallationData& out, QString& error) {
  return loadModelCompany(folder, out, error) && loadVatCodes(folder, out, error) &&
         loadPaymentTerms(folder, out, error) && loadParameters(folder, out, error) &&
         loadNotesParameters(folder, out, error) && loadChart(folder, out, error);
}

} // namespace zenfo
