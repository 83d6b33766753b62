/*
 * Ties each cover control name to the `CuCoverValues` member holding its text, so that code
 * handling the cover can walk one list. The table is built on the first call and shared by
 * reference afterwards.
 */
#include "cu/cu_cover.h"

namespace zenfo {

const std::array<CuCoverText, 21>& cuCoverTexts() {
  using V = CuCoverValues;
  // Position matters: reordering entries changes the order in which the cover file is kept. An
  // entry removed without lowering the 21 still compiles and leaves a null name and member at the
  // end.
  static const std::array<CuCoverText, 21> texts{{
      {"Text650", &V::protocol},
      {"Text651", &V::progressive},
      {"text1", &V::fiscalCode},
      {"text3", &V::name},
      {"text500", &V::surname},
      {"Text501", &V::firstName},
      {"Text4", &V::city},
      {"Text5", &V::province},
      {"Text6", &V::postcode},
      {"Text8", &V::address},
      {"Text9a", &V::phone},
      {"Text9b", &V::email},
      {"Text8A", &V::activityCode},
      {"Text8b", &V::officeCode},
      {"Text601", &V::representativeFiscalCode},
      {"Text602", &V::representativeCompanyCode},
      {"Text605", &V::representativeSurname},
      {"Text606", &V::representativeFirstName},
      {"text7", &V::intermediaryFiscalCode},
      {"text9", &V::commitmentDate},
      {"Text9x", &V::certificationDate},
  }};
  return texts;
}

} // namespace zenfo
