#pragma once
// The 20 x 20 pictures of the voucher grid's 分摊 column, as PNG bytes: a
// yellow disc with a white "!" on a line whose apportioning is still to do, a
// blue disc with a white "i" on a stored allocation line.
#include <string>

namespace vouchers {

const std::string& PendingAllocationMarker();
const std::string& StoredAllocationMarker();

}  // namespace vouchers
