/*
 * Ties each command key of the withholding menu to its window class: the two cancellation windows
 * open modal, ANNRAK with the short guard and ANNRA with the long one, while the other six open as
 * child windows with no guard named.
 */
#include "withholding/ui/withholding_windows.h"

#include "common/ui/forms/window_commands.h"
#include "withholding/ui/REGRA.h"
#include "withholding/ui/REGRAK.h"
#include "withholding/ui/STARA.h"
#include "withholding/ui/STARA2.h"
#include "withholding/ui/withholding_cancellation_form.h"
#include "withholding/ui/withholding_view_form.h"

namespace zenfo {

void registerWithholdingWindows() {
  registerWindow<REGRAK>("kfj1", OpenMode::Child);
  registerWindow<VISRAK>("kfj2", OpenMode::Child);
  registerWindow<ANNRAK>("kfj5", OpenMode::Modal, {.guard = Guard::Short});
  registerWindow<REGRA>("sc12", OpenMode::Child);
  registerWindow<VISRA>("sc13", OpenMode::Child);
  registerWindow<STARA>("sc14", OpenMode::Child);
  registerWindow<STARA2>("sc15", OpenMode::Child);
  registerWindow<ANNRA>("sc16", OpenMode::Modal, {.guard = Guard::Long});
}

} // namespace zenfo
