// The printed asset card: the figures of an asset that the card and the list share, and the
// card's lines as plain functions of their values; the reports only walk and print them.
#pragma once

#include "common/currency.h"
#include "common/records/asset_record.h"

#include <QString>
#include <QStringList>

namespace zenfo {

// What an asset's plan comes to: every row's "Totale", the rows booked (a row counts as
// depreciated by its mark alone, whatever its year), and what is left.
struct AssetFigures {
  Currency planTotal;
  Currency bookedTotal;
  Currency residual;
};
AssetFigures assetFigures(const AssetRecord& asset);

// The residual as the card prints it: the part below the cent dropped when it is under 0.006,
// otherwise left for the mask to round up.
Currency cardResidual(Currency residual);

// 96 macrons (U+00AF).
QString assetCardRuleLine();
// "SCHEDA BENE AMMORTIZZABILE: " and the description, centred in 96 columns (the blanks in
// front half of what is left, a half to the even count); a longer title gets no blanks.
QString cardTitleLine(const QString& description);

// How the company line numbers the sheets.
struct SheetNumber {
  bool numbered = false;
  bool withYear = false; // "2016/5" rather than " 5"
  int number = 0;
  QString year;
};
QString cardCompanyLine(const QString& companyName, const SheetNumber& sheet);

struct CardOptions {
  bool completeHeading = true; // address, city and VAT number under the name
  bool rowNotes = false;       // each row's note on a line of its own
  SheetNumber sheet;
};

// Every line of an asset's card, in order, for the company read at the company choice.
QStringList assetCardLines(const AssetRecord& asset, const CardOptions& options);

// The asset list: its five-line page header, one line per asset (the description in 30
// columns, then the amount to depreciate, the amount depreciated and the residual in 14, 16 and
// 16; " dismesso" after a disposed asset's), the rule and the line of the totals.
QString listPageRule();
QStringList listPageHeader(const QString& companyName);
QString listAssetLine(const QString& description, const AssetFigures& figures, bool disposed);
QString listTotalRule();
QString listTotalsLine(const AssetFigures& totals);

} // namespace zenfo
