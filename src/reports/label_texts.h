// What goes on a label and in the names list of the labels window: the typed lines, the address
// of a customer or supplier, and the labels of the names chosen.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "common/records/account_record.h"
#include "reports/label_layout.h"

namespace zenfo {

// The five typed lines, empty ones included, separated by carriage returns.
QString typedLabelText(const std::array<QString, LabelLineCount>& lines);

// Name, second name line when there is one, address, then post code, city and province with a
// blank between them. Nothing is trimmed: an empty post code leaves the blank in front.
QString nameLabelText(const AccountRecord& account);

// A line of the names list: name and address in columns of 31, the city, and the account key as
// the last five characters, which is how the line finds its account again.
QString nameListEntry(const QString& key, const AccountRecord& account);
QString keyOfNameListEntry(const QString& entry);

// The entries of every account of `accountType`, in name order.
// None when the chart could not be read whole (reported).
QStringList nameListEntries(const QString& accountType);

// The labels of the chosen entries, `perName` of each in a row; an entry whose account has left
// the chart is passed over. None when an account could not be read (reported).
QStringList nameLabelTexts(const QStringList& entries, int perName);

} // namespace zenfo
