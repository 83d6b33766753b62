#include "startup/ui/PASS.h"

#include "common/data_file_images.h"
#include "common/fixed_font.h"
#include "common/message.h"
#include "startup/company_password.h"
#include "startup/company_password_store.h"
#include "startup/startup_hooks.h"

#include <QLineEdit>

namespace zenfo {

namespace {

constexpr int16_t MostWrongEntries = 5;
// Call site of the write that stores an earlier scrambled password again as a hash.
constexpr int16_t RestorePosition = 1295;

FormSpec passWindowSpec() {
  FormSpec spec;
  spec.name = QStringLiteral("PASS");
  spec.caption = QStringLiteral("Password");
  spec.width = 2430;
  spec.height = 1410;
  spec.placement = Placement::Centred;
  spec.defaultButton = QStringLiteral("command1");
  return spec;
}

ControlTable passControlTable() {
  return {
      ctl::text("text1", 240, 240, 1935, 255).password().maxLength(CompanyPasswordLength).font(FixedFontFamily, 9.75)
          .tabIndex(0),
      ctl::button("command1", "OK", 548, 840, 1335, 375).tabIndex(1),
  };
}

} // namespace

PASS::PASS() : Form(passWindowSpec(), passControlTable()) {
  onClick("command1", [this] { confirm(); });
  // Enter in the field confirms, as it does on the focused button.
  onKeyDown("text1", [this](KeyEvent& key) {
    if (key.key != Qt::Key_Return && key.key != Qt::Key_Enter) return;
    key.consumed = true;
    confirm();
  });
}

void PASS::load() { wrongEntries_ = 0; }

bool PASS::queryClose() {
  endProgram();
  return true;
}

void PASS::confirm() {
  const QString typed = text("text1");
  const QString stored = CompanyReadRecord.CompanyPassword;
  if (PasswordMatches(typed, stored)) {
    if (passwordNeedsRestoring(stored)) {
      // An earlier scrambled password goes back as a hash now that the typed one is known good.
      // When that fails the company still opens, and the next entry tries again.
      if (const std::optional<QString> hash = EncodeCompanyPassword(typed))
        storeCompanyPassword(*hash, RestorePosition);
    }
    unload();
    return;
  }
  beep();
  setText("text1", QString());
  ++wrongEntries_;
  if (wrongEntries_ > MostWrongEntries) {
    endProgram();
    unload();
    return;
  }
  setFocusTo("text1");
}

} // namespace zenfo
