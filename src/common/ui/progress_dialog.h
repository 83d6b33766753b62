// The program's progress dialog for long jobs (see common/progress.h).
#pragma once

namespace zenfo {

void installProgressDialog();

} // namespace zenfo
