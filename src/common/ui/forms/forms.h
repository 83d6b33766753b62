// The form framework: how to write a window of this program. Include this header in a window.
//
// 1. The class. A window is a class named as the window (`RPC`, `mcfv`), in a file of the same
//    name, deriving from Form. Its constructor hands Form the window's description and its
//    control table, then wires the handlers; load() is the load step. The file holds the table
//    and the handlers only: business rules live in plain functions beside it, which take the
//    typed values as a struct and are tested without a window.
//
//      class RPC : public Form {
//       public:
//        RPC();
//       protected:
//        void load() override;             // fill the list of mastri
//       private:
//        void registerEntry();             // hands the bound entry to the rule
//      };
//
// 2. The description (control_table.h). FormSpec: name, caption, client size in twips,
//    placement (Placement::EntryRule for child windows, Placement::Centred for dialogs and
//    modal windows), close box, defaultButton for a dialog's "OK", keypadDecimalAsComma for
//    windows whose keypad types a comma.
//    The control table lists the controls as the designer did, places in twips, and the
//    settings each kind needs:
//
//      ctl::label("Label1", "Descrizione:", 240, 240, 1215, 255),
//      ctl::text("text1", 1560, 240, 3495, 285).maxLength(30).tabIndex(0),
//      ctl::picture("frame2", 240, 1200, 2415, 855),
//      ctl::option("Option5", "Costi", 120, 120, 1095, 255).in("frame2"),
//      ctl::text("controp(3)", ...)                     // control arrays: index in the name
//      ctl::custom<SpinButton>("Spin2", 120, 630, 615, 285)   // a widget of the window's own
//
//    A custom control is placed, named and routed like the others; the window connects its
//    signals itself (see common/report/ANTEP.cpp).
//
// 3. The handlers (form.h), by control name, in the constructor:
//
//      onClick("command1", [this] { registerAccount(); });
//      onClick("Command3", [this] { unload(); });
//      onLeave("Text5", [this] { return checkName(); });      // LeaveResult: Accept, Refuse
//                                                             // (beep, focus kept), KeepFocus
//      onKeyPress("Text5", [this](KeyEvent& k) { ... k.consumed = true; });
//      onLookup("Text5", [] { showModal(new ricerca2); });    // F5, with the hint line
//      useDateFieldRules(*this, "text1", CheckDateInWorkYear, [] { return TodayText; });
//
//    What the framework does by itself, from the table: amount fields are normalised as they
//    are left (NormaliseAmountField, before the window's own leave rules; a text that is no
//    amount is refused there, and no button but one that gives up acts while a field shows
//    one); digitsOnly() and
//    selectsAllOnFocus() fields get those rules; every text field shows the edit pop-up on a
//    right click (onRightClick replaces it, e.g. with ShowNotesPopup); a focused button answers
//    Enter, and in a dialog with a defaultButton ("OK") Enter in any other field but a
//    multi-line one presses it (after the field's leave rule, as a click would); windows with
//    keypadDecimalAsComma turn the keypad's decimal key into a comma.
//
// 4. Fields and outcomes (field_bindings.h, outcome.h). A window binds its controls to the
//    members of its rule's entry struct once, in its constructor, and reads, shows and clears
//    them through that declaration; the conversions between a record and the entry sit beside
//    the rule. The rule answers with an Outcome, which presentOutcome shows on the window:
//
//      fields_.text("text1", &AccountRegistration::description)
//          .options({"Option1", "Option2"}, &AccountRegistration::mastro, {true, false}, false);
//      const Outcome outcome = registerAccount(fields_.read());
//      presentOutcome(*this, outcome);
//
// 5. Opening (windows.h, window_commands.h). Never show() a window: the shell opens it by its
//    command key (registerWindow in the subsystem's registration function), other
//    windows with openWindow or showModal. Each window then exists once and loads once.
//
// 6. Talking to the operator: ShowMessage and beep (common/message.h) only. Hand-over values
//    between windows are the globals of common/globals.h.
//
// 7. Testing (tests/support/gui_test.h): derive the test from GuiTest, open the window, drive
//    it by names (TypeText, LeaveField, Click, PressF5, RightClick...), script the messages'
//    answers and the modal windows that appear. tests/common/REGMOV.cpp is a complete small
//    window with its tests.
#pragma once

#include "common/ui/forms/amount_field.h"
#include "common/ui/forms/control_table.h"
#include "common/ui/forms/date_field.h"
#include "common/ui/forms/edit_popup.h"
#include "common/ui/forms/field_bindings.h"
#include "common/ui/forms/field_rules.h"
#include "common/ui/forms/form.h"
#include "common/ui/forms/hint_line.h"
#include "common/ui/forms/outcome_presenter.h"
#include "common/ui/forms/theme.h"
#include "common/ui/forms/window_commands.h"
#include "common/ui/forms/windows.h"
