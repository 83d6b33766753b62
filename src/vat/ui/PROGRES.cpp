/*
 * Shows the last purchase protocol with the two register months, and lets the protocol be
 * corrected in two deliberate steps. load() fills a read-only field, allowChange() opens it, and
 * confirm() either closes the window at once or stores the new number. The enabled state of
 * Command1 is the one record of whether a change was asked for, so allowChange() and confirm()
 * must agree on it.
 */
#include "vat/ui/PROGRES.h"

#include "common/ui/forms/forms.h"
#include "vat/progressive_counters.h"
#include "vat/register_state.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace zenfo {

namespace {

constexpr int16_t ProtocolRereadPosition = 1335;
constexpr int16_t ProtocolWritePosition = 1336;

FormSpec progresSpec() {
  FormSpec spec;
  spec.name = PROGRES::WindowName;
  spec.caption = QStringLiteral("Progressivi contabili");
  spec.width = 6120;
  spec.height = 1920;
  return spec;
}

ControlTable progresControls() {
  return {
      ctl::label("Label1", "  N.protoc.         Iva acquisti                Iva vendite       ", 240, 240, 5655, 255),
      ctl::text("nprot(1)", 240, 600, 1215, 285).tabIndex(0),
      ctl::label("ria(1)", "", 2040, 615, 1575, 255),
      ctl::label("riv(1)", "", 4080, 615, 1575, 255),
      ctl::button("Command1", "&Variazione", 1080, 1200, 1695, 375).tabIndex(1),
      ctl::button("command2", "OK", 3120, 1200, 1695, 375).tabIndex(2),
  };
}

} // namespace

// The validator also lets an empty field through, so confirm() has to cope with there being no
// number. The window is the validator's parent and deletes it.
PROGRES::PROGRES() : Form(progresSpec(), progresControls()) {
  // A protocol of up to five digits, no sign; a decimal part is rounded when stored.
  lineEdit("nprot(1)")->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}([.,]\\d*)?")), this));
  onClick("Command1", [this] { allowChange(); });
  onClick("command2", [this] { confirm(); });
}

void PROGRES::load() {
  setProtocolEditable(false);
  const ProgressiveCounters counters = readProgressiveCounters();
  // A missing protocol shows as an empty field, which keeps it apart from a stored 0.
  setText("nprot(1)", counters.lastProtocol ? QString::number(*counters.lastProtocol) : QString());
  setText("ria(1)", counters.purchaseMonthName);
  setText("riv(1)", counters.salesMonthName);
}

void PROGRES::setProtocolEditable(bool editable) {
  QLineEdit* field = lineEdit("nprot(1)");
  field->setReadOnly(!editable);
  QPalette palette = field->palette();
  // The open field takes its background from the application's palette, not a fixed white, so it
  // matches the other fields under any colour scheme.
  palette.setColor(QPalette::Base, editable ? QApplication::palette().color(QPalette::Base) : QColor(224, 224, 224));
  field->setPalette(palette);
}

void PROGRES::allowChange() {
  setProtocolEditable(true);
  // This is more than cosmetic: confirm() takes the disabled button to mean that the number is to
  // be written.
  control("Command1")->setEnabled(false);
  setFocusTo("command2");
}

void PROGRES::confirm() {
  // Without "&Variazione" nothing was offered for change, so nothing is written.
  if (control("Command1")->isEnabled()) {
    unload();
    return;
  }
  const std::optional<int32_t> protocol = typedProtocol(text("nprot(1)"));
  // Without a usable number nothing is stored, and the window stays open for another try.
  if (!protocol) return;
  // A write that failed was reported; the window keeps the typed number.
  if (storeCounterValue(PurchaseProtocolCounter, *protocol, ProtocolRereadPosition, ProtocolWritePosition) == StoreResult::Stored)
    unload();
}

} // namespace zenfo
