#include "startup/ui/SCELTA.h"

#include "common/archive_errors.h"
#include "common/data_file_access.h"
#include "common/data_file_images.h"
#include "common/first_value.h"
#include "common/lookups/look_up.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/records/file_table.h"
#include "common/working_context.h"
#include "startup/ui/INFO5.h"
#include "startup/ui/PASS.h"
#include "startup/ui/SUGGER10.h"
#include "startup/ui/SUGGER9.h"
#include "startup/chart_layout_upgrade.h"
#include "startup/company_choice.h"
#include "startup/startup_hooks.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace zenfo {

namespace {

FormSpec sceltaWindowSpec() {
  FormSpec spec;
  spec.name = SCELTA::WindowName;
  spec.caption = QStringLiteral("Scelte iniziali");
  spec.width = 5970;
  spec.height = 2610;
  spec.placement = Placement::Centred;
  spec.closeBox = false;
  return spec;
}

ControlTable sceltaControlTable() {
  return {
      ctl::label("Label1", "Azienda", 240, 240, 855, 255),
      ctl::combo("Combo1", 240, 480, 5415, 330).editable().tabIndex(1),
      ctl::label("Label2", "Anno di lavoro", 240, 960, 1575, 255),
      ctl::combo("Combo2", 240, 1200, 975, 330).editable().tabIndex(2),
      ctl::button("command1", "OK", 2258, 2040, 1455, 375).tabIndex(0),
  };
}

[[nodiscard]] int16_t companiesArchive() { return int16_t(findDataFile("dataz")->archiveCode); }

// Fills a list without its selection events, leaving nothing selected.
void fillList(QComboBox* list, const QStringList& entries) {
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItems(entries);
  list->setCurrentIndex(-1);
  list->clearEditText();
}

} // namespace

SCELTA::SCELTA() : Form(sceltaWindowSpec(), sceltaControlTable()) {
  onClick("Combo1", [this] { FillYearList(); });
  onLeave("Combo1", [this] { selectTypedCompany(); });
  onClick("command1", [this] { confirm(); });
}

void SCELTA::load() {
  auto* companies = control<QComboBox>(QStringLiteral("Combo1"));
  fillList(companies, companyNamesInOrder());

  // The company in use at the last shutdown. Without a readable "www" nothing is preselected,
  // whatever the hand-over text held before.
  if (!readFirstValue(DataPath + QStringLiteral("www"), ExchangeText)) ExchangeText.clear();
  const int last = companies->findText(ExchangeText, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (!ExchangeText.isEmpty() && last >= 0) companies->setCurrentIndex(last);
}

bool SCELTA::queryClose() {
  endProgram();
  return true;
}

void SCELTA::FillYearList() {
  const QString name = text(QStringLiteral("Combo1"));
  if (name.isEmpty()) return;
  auto* years = control<QComboBox>(QStringLiteral("Combo2"));
  fillList(years, {});
  const Read<CompanyRecord> company = readCompanyByName(name);
  ReportArchiveError(company.status(), OpRead, companiesArchive(), 1294);
  if (!company) return;
  const QStringList listed = yearsWithYearFile(company.key);
  fillList(years, listed);
  years->setCurrentIndex(preselectedYear(listed, currentDate().year()));
}

// A company name typed in full selects its entry, as picking it from the list would.
void SCELTA::selectTypedCompany() {
  auto* companies = control<QComboBox>(QStringLiteral("Combo1"));
  const int typed = companies->findText(companies->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (typed >= 0 && typed != companies->currentIndex()) companies->setCurrentIndex(typed);
}

void SCELTA::confirm() {
  const QString name = text(QStringLiteral("Combo1"));
  const QString year = text(QStringLiteral("Combo2"));
  if (name.isEmpty() || year.isEmpty()) {
    // A newcomer meets this window first: say what is still to choose, and go there.
    const QString missing = name.isEmpty() && year.isEmpty() ? QStringLiteral("l'azienda e l'anno di lavoro")
                            : name.isEmpty()                 ? QStringLiteral("l'azienda")
                                                             : QStringLiteral("l'anno di lavoro");
    ShowMessage(QStringLiteral("Scegliere %1 dagli elenchi, poi premere OK.").arg(missing), 48, QStringLiteral("Attenzione"));
    setFocusTo(name.isEmpty() ? QStringLiteral("Combo1") : QStringLiteral("Combo2"));
    return;
  }
  const Read<CompanyRecord> company = readCompanyByName(name);
  // A company that could not be read is said as such, not as a company without archives.
  if (lookUp(company, companiesArchive(), 1294) == Lookup::Failed) return;
  // The year goes into file names: only four digits are taken.
  if (!company || !isYearText(year) || !yearFileExists(year, company.key)) {
    ShowMessage(QStringLiteral("Archivi azienda non aperti"), 48, QStringLiteral("Errore"));
    return;
  }
  // Marked open for the other workstations, which then neither restore nor rebuild it under this
  // one; refused while one of them has it to itself for that.
  if (const std::optional<QString> refused = workingContext().switchTo(company.key, year, company.record())) {
    ShowMessage(*refused, 48, QStringLiteral("Attenzione"));
    return;
  }
  workingContext().openPlain<CounterRecord>(1302);
  showWorkingContextLabels(WorkYear, CompanyReadRecord.CompanyName);

  if (!CompanyReadRecord.CompanyPassword.isEmpty()) {
    showModal(new PASS);
    if (programEndRequested()) return;
  }

  // Without "pr", or with a version that could not be read (reported), the data version is
  // unknown: the chart is left as it is and the version is not stamped, so the next choice decides.
  const std::optional<QString> version =
      workingContext().isOpen<CounterRecord>() ? readDataVersion() : std::optional<QString>();
  const bool counters = version.has_value();
  const bool oldData = counters && !isCurrentDataVersion(*version);
  bool converted = true;
  if (oldData) converted = UpgradeChartLayout() != ChartUpgradeOutcome::Failed;

  if (oldData) ShowInfoBoxUnlessSuppressed([] { return new SUGGER9; }, SUGGER9::FlagFile);
  ShowInfoBoxUnlessSuppressed([] { return new SUGGER10; }, SUGGER10::FlagFile);
  ShowInfoBoxUnlessSuppressed([] { return new INFO5; }, INFO5::FlagFile);

  workingContext().openPlain<YearStatusRecord>(1304);
  workingContext().openPlain<AccountRecord>(1305);
  // A chart that could not be converted is converted at the next choice.
  // A version that could not be stored was reported; the choice stays, and its "OK" tries again.
  if (counters && converted && storeDataVersion() != isam::Ok) return;
  unload();
}

void showCompanyChoice() { openWindow(SCELTA::WindowName, [] { return new SCELTA; }, OpenMode::Modal); }

} // namespace zenfo
