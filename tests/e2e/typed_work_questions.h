#pragma once
// The questions the windows ask before their typed work would be lost, as the
// tests expect to meet them, and the work the tests type.
namespace e2e {

inline constexpr const char* kVoucherQuestion = "是否保存当前凭证？";
inline constexpr const char* kPaySheetQuestion = "是否保存当前工资表？";
inline constexpr const char* kClaimQuestion = "是否保存当前差旅费报销单？";
inline constexpr const char* kDocumentQuestion = "是否保存当前单据？";
inline constexpr const char* kCardQuestion = "是否保存当前卡片？";

// A figure typed over the pay sheet's demo figures (none of them is this).
inline constexpr const char* kTypedPay = "135300.01";

}  // namespace e2e
