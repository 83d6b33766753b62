#include "reports/ui/REGBP.h"

#include "common/ui/forms/forms.h"
#include "common/ui/lookups/name_fields.h"
#include "common/message.h"

namespace zenfo {

namespace {

const char* const MonthCaptions[] = {"Gennaio:", "Febbraio:", "Marzo:",     "Aprile:",  "Maggio:",   "Giugno:",
                                     "Luglio:",  "Agosto:",   "Settembre:", "Ottobre:", "Novembre:", "Dicembre:"};

FormSpec regbpSpec() {
  FormSpec spec;
  spec.name = REGBP::WindowName;
  spec.caption = QStringLiteral("Registrazione dati bilancio previsionale");
  spec.width = 6495;
  spec.height = 4575;
  return spec;
}

ControlTable regbpControls() {
  ControlTable table = {
      ctl::label("Label1", "Descrizione", 240, 120, 1455, 255),
      ctl::text("text5", 240, 360, 4455, 285).maxLength(30).tabIndex(0),
  };
  // Two columns of six months.
  for (int m = 1; m <= 12; ++m) {
    const int left = m <= 6 ? 240 : 3360;
    const int top = 840 + ((m - 1) % 6) * 420;
    table.push_back(ctl::label(ctl::arrayName("Label2", m), MonthCaptions[m - 1], left, top, 1215, 255));
    table.push_back(ctl::amount(ctl::arrayName("text1", m), left + 1320, top, 1575, 285).integerDigits(8).tabIndex(m));
  }
  table.push_back(ctl::button("command1", "&Registra", 1200, 3480, 1455, 375).tabIndex(13));
  table.push_back(ctl::button("Command2", "&Annulla", 3480, 3480, 1455, 375).tabIndex(14));
  return table;
}

} // namespace

REGBP::REGBP() : Form(regbpSpec(), regbpControls()), months_(*this) {
  months_.rows([](MonthlyForecasts& months) -> MonthlyForecasts& { return months; }, 12,
               [](FieldBindings<Currency>& month, int i) {
                 month.amount(ctl::arrayName("text1", i + 1), [](Currency& amount) -> Currency& { return amount; });
               });
  // Entering the name starts a new forecast: whatever was typed in the months is dropped.
  onGotFocus("text5", [this] { months_.show(MonthlyForecasts{}); });
  onClick("command1", [this] { confirm(); });
  onClick("Command2", [this] { unload(); });
  useNameField(*this, "text5", NameKind::GroupOrAccount, NameFieldOptions().whenAccepted([this](const std::string& key) {
    MonthlyForecasts stored;
    switch (readForecast(QString::fromStdString(key), stored)) {
      case Lookup::Found: months_.show(stored); break;
      case Lookup::NotFound: break;
      // A forecast that could not be read (said) is not typed over: the name goes, and with it
      // the write.
      case Lookup::Failed: setText(QStringLiteral("text5"), QString()); break;
    }
  }));
}

void REGBP::confirm() {
  const QString name = text(QStringLiteral("text5"));
  if (name.isEmpty()) return;
  // The name is read again: a name the leave check is still refusing writes nothing, rather than
  // landing under whatever key a failed read leaves behind.
  std::string key;
  if (const Lookup found = CheckNameField(name, NameKind::GroupOrAccount, &key); found != Lookup::Found) {
    if (found == Lookup::NotFound) sayNameRefused(NameKind::GroupOrAccount, name);
    setFocusTo(QStringLiteral("text5"));
    return;
  }
  if (writeForecast(QString::fromStdString(key), months_.read()) != 0) return;  // reported; the values stay
  setText(QStringLiteral("text5"), QString());
  setFocusTo(QStringLiteral("text5"));
}

} // namespace zenfo
