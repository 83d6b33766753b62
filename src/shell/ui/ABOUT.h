// ABOUT: the about box ("Guida - Informazioni su ..."). The program's name, version and file
// name, a notice on the maker's rights, and three pictures that act: the help (when a help file
// is in the program folder), a request for support and a suggestion, each a mail to the maker.
// Program updates are not offered: the program is updated through the system's packages.
#pragma once

#include "common/ui/forms/form.h"

namespace zenfo {

class ABOUT : public Form {
  Q_OBJECT

 public:
  static constexpr char WindowName[] = "ABOUT";
  ABOUT();
};

} // namespace zenfo
