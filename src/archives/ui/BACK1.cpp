/*
 * Saves a company-year, the common files or the whole data directory into one backup archive.
 * Choices feed each other: picking a company lists its years, and company and year together give
 * the proposed file name. The bindings in fields_ gather the controls into one BackupChoice, which
 * is checked and then given to runBackup; progress comes back through a callback to
 * showProgress(). load() relies on the click handlers set in the constructor to fill the year
 * list.
 */
#include "archives/ui/BACK1.h"

#include "archives/ui/archive_window_support.h"
#include "archives/backup_job.h"
#include "archives/company_slots.h"
#include "common/data_file_images.h"
#include "common/fixed_font.h"
#include "common/ui/forms/forms.h"
#include "common/globals.h"
#include "common/working_context.h"
#include "common/hourglass.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QProgressBar>

namespace zenfo {

namespace {

FormSpec back1Spec() {
  FormSpec spec;
  spec.name = BACK1::WindowName;
  spec.caption = QStringLiteral("Backup archivi");
  spec.width = 6975;
  spec.height = 4575;
  spec.placement = Placement::Centred;
  return spec;
}

// The folder is typed or chosen with "&Sfoglia": the desktop has no drives to pick from.
ControlTable back1Controls() {
  return {
      ctl::label(QStringLiteral("Label1"), QStringLiteral("Azienda"), 240, 255, 1455, 255),
      ctl::combo(QStringLiteral("Combo1"), 1800, 240, 4935, 315).editable().font(FixedFontFamily, 9).tabIndex(0),
      ctl::label(QStringLiteral("Label2"), QStringLiteral("Anno"), 240, 735, 1455, 255),
      ctl::combo(QStringLiteral("Combo2"), 1800, 720, 1095, 315).editable().font(FixedFontFamily, 9).tabIndex(1),
      ctl::label(QStringLiteral("Label3"), QStringLiteral("Nome file di backup"), 240, 1215, 1455, 480),
      ctl::text(QStringLiteral("text1"), 1800, 1200, 4935, 285).maxLength(255).tabIndex(2),
      ctl::label(QStringLiteral("Label5"), QStringLiteral("Directory"), 240, 1695, 1455, 255),
      ctl::text(QStringLiteral("Dir1"), 1800, 1680, 3735, 285).maxLength(255).tabIndex(3),
      ctl::button(QStringLiteral("Command3"), QStringLiteral("&Sfoglia"), 5640, 1650, 1095, 345).tabIndex(4),
      ctl::check(QStringLiteral("Check3"), QStringLiteral("Backup di tutti gli archivi della cartella di Zenfo "), 1800,
                 2160, 4935, 255)
          .tabIndex(5),
      ctl::check(QStringLiteral("check2"), QStringLiteral("Backup degli archivi comuni"), 1800, 2460, 4935, 255)
          .tabIndex(6),
      ctl::progress(QStringLiteral("ProgressBar1"), 240, 2940, 6495, 255),
      ctl::button(QStringLiteral("command1"), QStringLiteral("OK"), 1800, 3600, 1455, 375).tabIndex(7),
      ctl::button(QStringLiteral("Command2"), QStringLiteral("&Annulla"), 3720, 3600, 1455, 375).tabIndex(8),
  };
}

} // namespace

BACK1::BACK1() : Form(back1Spec(), back1Controls()), fields_(*this) {
  fields_.comboItem(QStringLiteral("Combo1"), &BackupChoice::companyName)
      .comboItem(QStringLiteral("Combo2"), &BackupChoice::year)
      .text(QStringLiteral("text1"), &BackupChoice::name)
      .text(QStringLiteral("Dir1"), &BackupChoice::folder)
      .check(QStringLiteral("Check3"), &BackupChoice::wholeDirectory)
      .check(QStringLiteral("check2"), &BackupChoice::commonFiles);
  // Company and year both lead to proposeName(), so a name typed by hand is replaced whenever
  // either of them is clicked.
  onClick(QStringLiteral("Combo1"), [this] { chooseCompany(); });
  onClick(QStringLiteral("Combo2"), [this] { proposeName(); });
  // Ticking this box puts a fixed name for the whole directory in the name field; unticking it
  // builds the name from the two combos again. Either way the text that was there is lost.
  onClick(QStringLiteral("Check3"), [this] {
    const QString name = isChecked(QStringLiteral("Check3"))
                             ? QStringLiteral("Backup archivi directory Zenfo")
                             : QStringLiteral("Backup ") + text(QStringLiteral("Combo1")) + u' ' +
                                   text(QStringLiteral("Combo2"));
    setText(QStringLiteral("text1"), name);
  });
  onClick(QStringLiteral("Command3"), [this] { chooseFolder(); });
  onClick(QStringLiteral("command1"), [this] { backUp(); });
  onClick(QStringLiteral("Command2"), [this] { unload(); });
}

void BACK1::load() {
  // The list is filled with nothing chosen, so that the selection below is a real change of index.
  fillWithoutChoice(*this, QStringLiteral("Combo1"), companyNames());
  auto* companies = control<QComboBox>(QStringLiteral("Combo1"));
  // Selecting the company in use runs its click, which lists its years.
  companies->setCurrentIndex(companies->findText(CompanyReadRecord.CompanyName));
  auto* years = control<QComboBox>(QStringLiteral("Combo2"));
  // This must follow the selection of the company, since the years to search are listed by that
  // click.
  const int year = years->findText(WorkYear);
  // When WorkYear is not among the years findText gives -1, and passing that on would clear
  // whatever choice the list already has.
  if (year >= 0) years->setCurrentIndex(year);
  setText(QStringLiteral("Dir1"), QDir::homePath());
  setChecked(QStringLiteral("check2"), true);
  // Called once more at the end, so the name fits the final company and year even if the last
  // selection changed nothing.
  proposeName();
}

void BACK1::chooseCompany() {
  // With no company there are no years to look up; the year list and the name stay as they are.
  if (text(QStringLiteral("Combo1")).isEmpty()) return;
  ListArchiveYears(*this, QStringLiteral("Combo1"), QStringLiteral("Combo2"), 1294, true);
  // The name contains the year, so it is proposed after the year list has been renewed.
  proposeName();
}

void BACK1::proposeName() {
  setText(QStringLiteral("text1"), defaultBackupName(text(QStringLiteral("Combo1")), text(QStringLiteral("Combo2"))));
}

void BACK1::chooseFolder() {
  // The dialog starts in the folder shown now and returns an empty string when cancelled, in which
  // case that folder is kept.
  const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory"), text(QStringLiteral("Dir1")));
  if (!folder.isEmpty()) setText(QStringLiteral("Dir1"), folder);
}

void BACK1::showProgress(int percent) {
  auto* bar = control<QProgressBar>(QStringLiteral("ProgressBar1"));
  bar->setValue(percent);
  // repaint() draws the bar at once instead of waiting for the event loop, as this call comes from
  // inside backUp().
  bar->repaint();
}

void BACK1::backUp() {
  auto* bar = control<QProgressBar>(QStringLiteral("ProgressBar1"));
  bar->setRange(0, 100);
  // Back to zero, so a second backup from the same window does not start with the old bar.
  bar->setValue(0);
  // The fields are read once: the values that are checked are the very ones that are backed up.
  const BackupChoice choice = fields_.read();
  const Outcome check = checkBackupChoice(choice);
  // A refused choice leaves the window here, before the hourglass and before runBackup.
  if (!check.done()) {
    presentOutcome(*this, check);
    return;
  }
  const Hourglass busy;
  presentOutcome(*this, runBackup(choice, [this](int percent) { showProgress(percent); }));
}

} // namespace zenfo
