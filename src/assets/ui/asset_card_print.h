// Printing asset cards: one asset, the assets of a category and class, or all assets, one card
// each, to the preview or the printer.
#pragma once

#include "assets/asset_prints.h"

#include <QString>

namespace zenfo {

struct CardPrintRequest {
  CardOptions card;
  bool preview = false;
};

// The card of the asset named `description`; an empty description does nothing, an unknown one
// beeps and starts no document. False when nothing was printed.
bool PrintSingleAssetCard(const QString& description, const CardPrintRequest& request);
// The cards of the assets whose category and class equal the filters letter case aside (an
// empty filter takes any), in description order, a new page after each.
void PrintAssetCardsByCategory(const QString& category, const QString& assetClass, const CardPrintRequest& request);
// Every asset's card in description order, a new page after each; with numbered sheets from
// request.card.sheet.number on.
void PrintAllAssetCards(const CardPrintRequest& request);

} // namespace zenfo
