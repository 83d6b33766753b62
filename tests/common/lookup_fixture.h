// GUI tests of the lookup lists and the name fields: a temporary company-year (company AB, 2016)
// whose chart "pc" and counters "pr" are open in the working context as during a session, a chart
// and an asset file written by the test, and the lookup windows registered.
#pragma once

#include "common/data_file_images.h"
#include "common/file_set.h"
#include "common/ui/forms/window_commands.h"
#include "common/globals.h"
#include "common/ui/lookups/ricerca.h"
#include "support/data_seeding.h"
#include "support/gui_test.h"
#include "support/working_context.h"

#include <QListWidget>
#include <utility>
#include <vector>

namespace zenfo::test {

class LookupTest : public GuiTest {
 protected:
  void SetUp() override {
    useCompany(QStringLiteral("AB"));
    AutoCompleteParam = false;
    seedNewCompanyYear();
    openInUse<CounterRecord>();
    openInUse<AccountRecord>();
    registerLookupWindows();
  }

  // Chart entries as (name, type), keyed in the order given; one transaction for many.
  void addEntries(const std::vector<std::pair<QString, QString>>& entries) {
    std::vector<std::pair<std::string, AccountRecord>> rows;
    for (const auto& [name, type] : entries) {
      AccountRecord entry;
      entry.AccountName = name;
      entry.AccountType = type;
      rows.emplace_back(nextKey(), entry);
    }
    putRecords("pc", rows);
  }

  void addAssets(const QStringList& descriptions) {
    std::vector<std::pair<std::string, AssetRecord>> rows;
    for (const QString& description : descriptions) {
      AssetRecord asset;
      asset.AssetDescription = description;
      rows.emplace_back(nextKey(), asset);
    }
    putRecords("ba", rows);
  }

  // Numbered names of one type: "C001" ... as ("C", 3, "c").
  static std::vector<std::pair<QString, QString>> series(const QString& stem, int count, const QString& type) {
    std::vector<std::pair<QString, QString>> entries;
    for (int i = 1; i <= count; ++i) entries.emplace_back(stem + QString::number(i).rightJustified(3, u'0'), type);
    return entries;
  }

  static QStringList lines(Form& list) {
    QStringList shown;
    auto* entries = list.control<QListWidget>("List1");
    for (int i = 0; i < entries->count(); ++i) shown << entries->item(i)->text();
    return shown;
  }

  // Opens `window` by its name from `from`, as F5 would, and returns the lines it showed; the
  // list is then left with `leave` (Esc when none).
  QStringList showList(const QString& window, const QString& from,
                       const std::function<void(Form&)>& leave = {}) {
    QStringList shown;
    modals.expect(window, [&](Form& list) {
      shown = lines(list);
      if (leave) {
        leave(list);
      } else {
        pressKey(list, "List1", Qt::Key_Escape);
      }
    });
    LookupText = from;
    EXPECT_TRUE(openRegisteredWindow(window));
    return shown;
  }

 private:
  std::string nextKey() { return QString::number(++lastKey_).rightJustified(5, u'0').toStdString(); }

  int lastKey_ = 49;
};

} // namespace zenfo::test
