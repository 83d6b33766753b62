/*
 * Shows the names saved in one work folder and hands the chosen one back to the caller. pick runs
 * the window, load fills the list from the folder, and choose stores the selected name in choice_
 * before it closes the window. Closing by any other way stores nothing.
 */
#include "cu/ui/ELAPRIK.h"

#include "common/fixed_font.h"
#include "cu/cu_work_files.h"

#include <QListWidget>

namespace zenfo {

namespace {

FormSpec elaprikSpec() {
  FormSpec spec;
  spec.name = QString::fromLatin1(ELAPRIK::WindowName);
  spec.caption = QStringLiteral("Apri comunicazione");
  spec.width = 4695;
  spec.height = 4230;
  spec.placement = Placement::Centred;
  return spec;
}

ControlTable elaprikControls() {
  return {
      ctl::list(QStringLiteral("List1"), 120, 120, 4455, 3375).font(FixedFontFamily, 9.75).tabIndex(0).spokenName(QStringLiteral("Comunicazioni salvate")),
      ctl::button(QStringLiteral("command51"), QStringLiteral("OK"), 120, 3720, 2115, 375).tabIndex(1),
      ctl::button(QStringLiteral("command52"), QStringLiteral("Annulla"), 2460, 3720, 2115, 375).tabIndex(2),
  };
}

} // namespace

ELAPRIK::ELAPRIK(QString folder, ModalChoice<QString> choice)
    : Form(elaprikSpec(), elaprikControls()), folder_(std::move(folder)), choice_(std::move(choice)) {
  onClick("command51", [this] { choose(); });
  onDoubleClick("List1", [this] { choose(); });
  onClick("command52", [this] { unload(); });
}

std::optional<QString> ELAPRIK::pick(const QString& folder) { return runPicker<ELAPRIK, QString>(folder); }

void ELAPRIK::load() {
  auto* list = control<QListWidget>("List1");
  list->addItems(listCuWorkFiles(folder_));
  // The first name starts selected, so "OK" works at once. An empty folder leaves no current item,
  // and choose then closes without storing a name.
  if (list->count() > 0) list->setCurrentRow(0);
}

void ELAPRIK::choose() {
  const QListWidgetItem* item = control<QListWidget>("List1")->currentItem();
  if (item) choice_.choose(item->text());
  unload();
}

} // namespace zenfo
