#pragma once
// The sub-folders of a data folder (the program folder, or a copy of it being
// staged, archived or restored), each name spelled here once.
#include <string>

namespace core {

inline constexpr const char* kUnitsFolder = "hsk";           // a folder per accounting unit, "hsk/<code>"
inline constexpr const char* kSystemFolder = "cdk";          // operators, rights, units, settings
inline constexpr const char* kPersonnelFolder = "rsk";       // staff, departments, personnel settings
inline constexpr const char* kPayrollFolder = "gzk";         // payroll sets and months
inline constexpr const char* kCommissionFolder = "tck";      // commission schemes and rates
inline constexpr const char* kGoodsFolder = "spk";           // goods, stores, groups
inline constexpr const char* kCustomersFolder = "khk";       // customers and their regions
inline constexpr const char* kSuppliersFolder = "gyk";       // suppliers
inline constexpr const char* kSalesFolder = "xsk";           // sales documents, one table per year
inline constexpr const char* kPurchasesFolder = "cgk";       // purchase documents
inline constexpr const char* kDocumentsFolder = "cwk";       // financial documents, one table per year
inline constexpr const char* kPricesFolder = "jgk";          // prices
inline constexpr const char* kReconciliationFolder = "dzk";  // the reconciliation books
inline constexpr const char* kScratchFolder = "lsk";         // work tables and the copies taken before a change
inline constexpr const char* kBackupFolder = "bfk";          // the manual backups' default place

// "<dataFolder>/<name>".
inline std::string DataSubfolder(const std::string& dataFolder, const char* name) { return dataFolder + "/" + name; }

}  // namespace core
