/*
 * Instantiates RecordType once for both records; the header's extern template declarations rely on
 * it.
 */
#include "common/records/coding_records.h"

namespace zenfo {

template struct RecordType<VatCodeRecord>;
template struct RecordType<PaymentTermsRecord>;

} // namespace zenfo
