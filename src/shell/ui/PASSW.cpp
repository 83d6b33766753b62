#include "shell/ui/PASSW.h"

#include "common/archive_errors.h"
#include "common/data_file_images.h"
#include "common/fixed_font.h"
#include "common/globals.h"
#include "common/message.h"
#include "common/records/file_table.h"
#include "startup/company_password.h"
#include "startup/company_password_store.h"

namespace zenfo {

namespace {

// Call sites of the reports on "dataz".
constexpr int16_t LoadReadPosition = 443;
constexpr int16_t WriteReadPosition = 444;
constexpr int16_t WritePosition = 445;

const QString MismatchText = QStringLiteral("La nuova password e la conferma password non sono uguali");

// The controls that stay disabled until the current password is proved.
const QStringList LockedControls = {QStringLiteral("Label2"), QStringLiteral("text2"), QStringLiteral("Label3"),
                                    QStringLiteral("text3"), QStringLiteral("command1")};

FormSpec passwWindowSpec() {
  FormSpec spec;
  spec.name = PASSW::WindowName;
  spec.caption = QStringLiteral("Cambio password");
  spec.width = 4800;
  spec.height = 2520;
  spec.placement = Placement::Centred;
  return spec;
}

ControlSpec passwordField(const char* name, int left, int top) {
  return ctl::text(QLatin1String(name), left, top, 1935, 255)
      .password()
      .maxLength(CompanyPasswordLength)
      .font(FixedFontFamily, 9.75);
}

ControlTable passwControlTable() {
  return {
      ctl::label("Label1", "Password attuale", 240, 240, 1935, 255).tabIndex(2),
      passwordField("text1", 240, 480).tabIndex(0),
      // The stop after the field: Tab (or a click) onto it leaves the field, so its rule proves the
      // password, where "&Annulla", the next stop while the rest is locked, would hold the leave.
      // The operator sees it, beside the field it proves, and stops on it both ways round.
      ctl::button("Command3", "Verifica", 2520, 420, 1455, 375).tabIndex(1),
      ctl::label("Label2", "Nuova password", 240, 960, 1695, 255).tabIndex(4),
      passwordField("text2", 240, 1200).tabIndex(3),
      ctl::label("Label3", "Conferma password", 2520, 960, 1935, 255).tabIndex(6),
      passwordField("text3", 2520, 1200).tabIndex(5),
      ctl::button("command1", "OK", 833, 1920, 1455, 375).tabIndex(7),
      ctl::button("Command2", "&Annulla", 2513, 1920, 1455, 375).tabIndex(8),
  };
}

[[nodiscard]] int16_t companiesArchive() { return int16_t(findDataFile("dataz")->archiveCode); }

} // namespace

PASSW::PASSW() : Form(passwWindowSpec(), passwControlTable()) {
  control("Command3")->setAccessibleName(QStringLiteral("Verifica password attuale"));
  control("Command3")->setToolTip(QStringLiteral("Verifica password attuale"));
  onLeave("text1", [this] { return checkCurrentPassword(); });
  onClick("Command3", [this] { goOnToNewPassword(); });
  onClick("command1", [this] { confirm(); });
  onClick("Command2", [this] { unload(); });
}

void PASSW::load() {
  for (const QString& name : LockedControls) control(name)->setEnabled(false);
  // Another window may have left some other company's record in CompanyReadRecord: the check
  // is made against the record of the company in use as the file holds it.
  const Read<CompanyRecord> record = readCompanyInUse();
  if (!record) {
    ReportArchiveError(record.status(), OpRead, companiesArchive(), LoadReadPosition);
    unload();
    return;
  }
  provenPassword_ = record.record().CompanyPassword;
}

LeaveResult PASSW::checkCurrentPassword() {
  const QString typed = text("text1");
  if (!provenPassword_.isEmpty() && typed.isEmpty()) return LeaveResult::Accept;
  if (!PasswordMatches(typed, provenPassword_)) {
    setText("text1", QString());
    return LeaveResult::Refuse;
  }
  // The focus goes where the operator sends it, the first time as every other: Tab to the button
  // after the field, Shift+Tab back round.
  if (!unlocked_) unlock();
  return LeaveResult::Accept;
}

void PASSW::unlock() {
  unlocked_ = true;
  for (const QString& name : LockedControls) control(name)->setEnabled(true);
}

// The button pressed: on to the new password once the current one is proved; before that, back to
// the current password, which leaving the field empty did not prove.
void PASSW::goOnToNewPassword() {
  if (unlocked_) {
    setFocusTo("text2");
    return;
  }
  beep();
  setFocusTo("text1");
}

// The password was changed elsewhere since it was proved: the new one has to be proved first.
void PASSW::relock() {
  unlocked_ = false;
  for (const QString& name : LockedControls) control(name)->setEnabled(false);
  setText("text1", QString());
  setFocusTo("text1");
}

void PASSW::confirm() {
  if (!unlocked_) return;
  const QString typed = text("text2");
  if (typed != text("text3")) {
    beep();
    ShowMessage(MismatchText, 48, QString());
    setFocusTo("text2");
    return;
  }

  // Read again just before the rewrite, so a change another workstation made to the record
  // meanwhile is kept.
  const Read<CompanyRecord> current = readCompanyInUse();
  if (!current) {
    ReportArchiveError(current.status(), OpRead, companiesArchive(), WriteReadPosition);
    return;
  }
  if (current.record().CompanyPassword != provenPassword_) {
    beep();
    relock();
    provenPassword_ = current.record().CompanyPassword;
    return;
  }

  const std::optional<QString> stored = EncodeCompanyPassword(typed);
  if (!stored) {
    // The hash needs memory the system refused; storing the empty text would remove the password.
    ReportArchiveError(isam::OutOfMemory, OpWrite, companiesArchive(), WritePosition);
    return;
  }
  // A failed write keeps the window open with what was typed, so the operator can try again.
  if (storeCompanyPassword(current.record(), *stored, WritePosition)) unload();
}

} // namespace zenfo
