#include "withholding/ui/withholding_windows.h"

#include "common/forms/window_commands.h"
#include "withholding/ui/REGRA.h"
#include "withholding/ui/REGRAK.h"


namespace zenfo {

void registerWithholdingWindows() {
  registerWindow<REGRAK>("kfj1", OpenMode::Child);
  registerWindow<REGRA>("sc12", OpenMode::Child);
}

} // namespace zenfo
