// A plain global variable of the program enrolled as a seam is (seam.h), so a test saves and puts
// back every one of them with the seams, without a list of its own. A global a header declares
// enrols right after it:
//
//   inline QString CurrentRegisterKey;
//   ZENFO_ENROLLED(CurrentRegisterKey);
#pragma once

#include "platform/seam.h"

#include <functional>

namespace zenfo {

class Enrolment final : public SeamBase {
 public:
  template <class T>
  explicit Enrolment(T& variable)
      : save_([&variable]() -> std::function<void()> { return [&variable, value = variable] { variable = value; }; }) {}

  std::function<void()> saved() override { return save_(); }

 private:
  std::function<std::function<void()>()> save_;
};

} // namespace zenfo

#define ZENFO_ENROLLED(variable) inline ::zenfo::Enrolment variable##Enrolment { variable }
