#pragma once
// Fixed values that name this program and its build.
namespace core {

inline constexpr const char* kProgramTitle = "Tavrin财务综合管理系统";
inline constexpr const char* kVersionText = "8.65.0.0";
// Selects the login window, the unit-folder layout and the default operator groups.
inline constexpr int kEditionCode = 21;
// The product line of this build: with 5 the demo-data generator seeds the
// personnel data only.
inline constexpr int kProductLineCode = 5;
// The welcome word of the login window.
inline constexpr const char* kWelcomeWord = "财务系列";

}  // namespace core
