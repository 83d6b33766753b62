/*
 * Holds what the information boxes share: the window description, the common controls, the
 * confirmation and the flag file that keeps a box from showing again.
 * ShowInfoBoxUnlessSuppressed() reads the flag before a box exists, and confirm() writes it when
 * the box is accepted with its check box ticked.
 */
#include "startup/ui/info_box.h"

#include "common/first_value.h"
#include "common/forms/outcome.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/whole_file.h"

#include <QTextEdit>

namespace zenfo {

InfoBox::InfoBox(FormSpec spec, const ControlTable& controls, QString flagFile)
    : Form(std::move(spec), controls), flagFile_(std::move(flagFile)) {
  // The name must match the button made by infoBoxOkButton() and the default button set in
  // infoBoxSpec().
  onClick("command1", [this] { confirm(); });
}

void InfoBox::showNotice(const QString& notice) {
  auto* text = control<QTextEdit>(QStringLiteral("Text1"));
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text->setPlainText(notice);
}

void InfoBox::confirm() {
  // A failed write is reported inside the call and the box still closes.
  if (isChecked("Check1")) suppressInfoBox(flagFile_);
  unload();
}

FormSpec infoBoxSpec(const QString& name, const QString& caption, int width, int height) {
  FormSpec spec;
  spec.name = name;
  spec.caption = caption;
  spec.width = width;
  spec.height = height;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlSpec infoBoxCheck(int left, int top) {
  return ctl::check("Check1", "Non mostrare più in futuro", left, top, 2610, 255).background(Qt::white).tabIndex(1);
}

ControlSpec infoBoxOkButton(int left, int top) {
  return ctl::button("command1", "OK", left, top, 1335, 375).tabIndex(0);
}

bool infoBoxSuppressed(const QString& flagFile) {
  QString value;
  // The comparison is exact, so "N" does not suppress the box.
  return readFirstValue(DataPath + flagFile, value) && value == QLatin1String("n");
}

void suppressInfoBox(const QString& flagFile) {
  // Not written, the box comes back at the next start: the operator is told why.
  QString error;
  if (!saveWholeFile(DataPath + flagFile, "n\r\n", error)) ShowMessage(error, 16, ErrorTitle);
}

void ShowInfoBoxUnlessSuppressed(const FormFactory& makeBox, const QString& flagFile) {
  // Tested before makeBox() runs, so a suppressed box is never built.
  if (infoBoxSuppressed(flagFile)) return;
  showModal(makeBox());
}

} // namespace zenfo
