/*
 * Turns asset records into the text lines of two prints, the asset card and the asset list.
 * assetFigures adds up a plan for both, and small padding helpers give each value its column, so a
 * line is built by joining fixed widths. Nothing here reads a file: records come from the caller,
 * and the card takes the company's data from the global CompanyReadRecord, which must be filled
 * beforehand.
 */
#include "assets/asset_prints.h"

#include "common/data_file_images.h"
#include "common/globals.h"
#include "common/numbers.h"
#include "common/records/company_records.h"

#include <algorithm>

namespace zenfo {

namespace {

constexpr int CardWidth = 96;

QString amount(Currency value) { return formatNumber(value, AmountPattern); }
QString amount(double value) { return amount(Currency::fromDouble(value)); }
QString percent(double value) { return formatNumber(Currency::fromDouble(value), u"#0.00"); }

// Cuts a text longer than `width`, to keep the columns after it in place.
QString left(const QString& text, int width) { return text.leftJustified(width, u' ', true); }
// Amounts are never cut: a wider value widens the line.
QString right(const QString& text, int width) { return text.size() >= width ? text : text.rightJustified(width); }
QString leftAmount(const QString& text, int width) { return text.size() >= width ? text : text.leftJustified(width); }

// The columns end at 19, 26, 33, 40, 55, 61, 76 and 91, matching the widths given to right() in
// assetCardLines; change the two together.
const QString PlanHeading = QStringLiteral(
    "anno          costo  %ord. -ri+an  %tot.   quota ordin. %ant.   quota antic.   quota totale");

} // namespace

AssetFigures assetFigures(const AssetRecord& asset) {
  AssetFigures f;
  // LastPlanRow is an index, so row 0 always counts; the clamp keeps a stored value that is out of
  // range inside the arrays.
  const int last = std::clamp<int>(asset.LastPlanRow, 0, AssetPlanRows - 1);
  for (int i = 0; i <= last; ++i) {
    // Converted row by row, so the sums build up in Currency and not in floating point.
    const Currency quota = Currency::fromDouble(asset.TotalQuota[size_t(i)]);
    f.planTotal += quota;
    if (asset.Booked[size_t(i)] == 1) f.bookedTotal += quota;
  }
  f.residual = f.planTotal - f.bookedTotal;
  return f;
}

Currency cardResidual(Currency residual) {
  // One unit is 0.0001: 10.0059 has 59 units below the cent and becomes 10.00, while 10.0060 has
  // 60 and is left as it is.
  const Currency belowCent = residual - floorToCent(residual);
  return belowCent < Currency::fromUnits(60) ? residual - belowCent : residual;
}

QString assetCardRuleLine() { return QString(CardWidth, QChar(0x00AF)); }

QString cardTitleLine(const QString& description) {
  const QString title = QStringLiteral("SCHEDA BENE AMMORTIZZABILE: ") + description;
  const int room = CardWidth - int(title.size());
  if (room <= 0) return title;
  int blanks = room / 2;
  // A title of 49 characters leaves 47, and 23 blanks become 24; one of 51 leaves 45 and keeps 22.
  if (room % 2 != 0 && blanks % 2 != 0) ++blanks; // a half goes to the even count
  return QString(blanks, u' ') + title;
}

QString cardCompanyLine(const QString& companyName, const SheetNumber& sheet) {
  if (!sheet.numbered) return companyName;
  const QString number = sheet.withYear ? sheet.year + u'/' + formatNumber(sheet.number, u"###")
                                        : u' ' + QString::number(sheet.number);
  // The number ends in column 94 (" 5"), the year starts in column 89; a name too long for the
  // room keeps one blank before the number.
  const int room = (sheet.withYear ? 88 : 92) - int(companyName.size());
  // A name of 20 characters gets 68 blanks before a year, or 72 before " 5". The minimum is 0
  // without a year because that number brings its own blank.
  return companyName + QString(std::max(room, sheet.withYear ? 1 : 0), u' ') + number;
}

QStringList assetCardLines(const AssetRecord& a, const CardOptions& options) {
  QStringList lines;
  lines << assetCardRuleLine() << cardTitleLine(a.AssetDescription)
        << cardCompanyLine(CompanyReadRecord.CompanyName, options.sheet);
  if (options.completeHeading)
    lines << CompanyReadRecord.CompanyAddress << CompanyReadRecord.CompanyCity
          << QStringLiteral("P.IVA ") + CompanyReadRecord.CompanyVatNumber;
  lines << assetCardRuleLine();
  lines << QStringLiteral("Categoria: ") + left(a.AssetCategory, 30) + QStringLiteral("  Classe: ") + a.AssetClass;
  lines << QStringLiteral("Data: ") + a.PurchaseDate + QStringLiteral("  Rif. doc.: ") + a.PurchaseDocument;
  lines << QStringLiteral("Importo: ") + leftAmount(amount(a.AssetCost), 14) + QStringLiteral("Importo già amm.: ") +
               leftAmount(amount(a.AlreadyDepreciated), 14) + QStringLiteral("Importo da amm.: ") +
               leftAmount(amount(a.AmountToDepreciate), 14);
  lines << a.AssetNote << QString() << PlanHeading;
  // Same clamp as in assetFigures, so the rows printed are the rows totalled below.
  const int last = std::clamp<int>(a.LastPlanRow, 0, AssetPlanRows - 1);
  for (int i = 0; i <= last; ++i) {
    const PlanRow r = a.planRow(i);
    QString line = QString::number(r.Year) + right(amount(r.CostBase), 15) + right(percent(r.OrdinaryPct), 7) +
                   right(percent(r.AdjustPct), 7) + right(percent(r.TotalPct), 7) +
                   right(amount(r.OrdinaryQuota), 15) + right(percent(r.AnticipatedPct), 6) +
                   right(amount(r.AnticipatedQuota), 15) + right(amount(r.TotalQuota), 15);
    if (r.Booked == 1) line += QStringLiteral(" ammort.");
    lines << line;
    if (options.rowNotes && !r.RowNote.trimmed().isEmpty()) lines << QStringLiteral("     ") + r.RowNote;
  }
  const AssetFigures f = assetFigures(a);
  // The three labels are 24 wide, so the amounts line up. The card passes the residual through
  // cardResidual; the list shows it as computed.
  lines << QString() << QStringLiteral("Importo da ammortizzare:") + right(amount(f.planTotal), 14)
        << QStringLiteral("Importo ammortizzato:   ") + right(amount(f.bookedTotal), 14)
        << QStringLiteral("Residuo da ammortizzare:") + right(amount(cardResidual(f.residual)), 14) << QString();
  if (a.DisposedFlag == 1)
    lines << QStringLiteral("Bene dismesso: ") + a.DisposalDate + u' ' + a.DisposalNote;
  return lines;
}

QString listPageRule() { return QString(88, QChar(0x00AF)); }

// The amount headings end at 44, 60 and 76, where listAssetLine ends its amounts: 30 for the
// description, then 14, 16 and 16.
QStringList listPageHeader(const QString& companyName) {
  return {listPageRule(), QString(33, u' ') + QStringLiteral("ELENCO BENI AMMORTIZZABILI "), companyName,
          listPageRule(),
          QStringLiteral("Descrizione                    Da ammortizz.  Già ammortizz. Residuo da amm.")};
}

namespace {

QString listAmounts(const AssetFigures& f) {
  return right(amount(f.planTotal), 14) + right(amount(f.bookedTotal), 16) + right(amount(f.residual), 16);
}

} // namespace

QString listAssetLine(const QString& description, const AssetFigures& figures, bool disposed) {
  QString line = left(description, 30) + listAmounts(figures);
  if (disposed) line += QStringLiteral(" dismesso");
  return line;
}

// Blanks for the description's 30 columns and 46 dashes for 14 + 16 + 16; it has to follow the
// widths in listAmounts.
QString listTotalRule() { return QString(30, u' ') + QString(46, u'-'); }

QString listTotalsLine(const AssetFigures& totals) { return QString(30, u' ') + listAmounts(totals); }

} // namespace zenfo
