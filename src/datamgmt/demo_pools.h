#pragma once
// The fixed text pools the demo data is composed from. Entries keep the blanks
// that stand in the pool texts: names that use them say whether they trim.
#include <string>
#include <vector>

namespace datamgmt {

struct DemoPools {
  std::vector<std::string> departments;          // 6
  std::vector<std::string> provinces;            // 10, all but the first begin with a blank
  std::vector<std::vector<std::string>> cities;  // 10 groups of 10, one per province
  std::vector<std::string> industries;           // 10
  std::vector<std::string> brands;               // 19
  std::vector<std::string> familyNames;          // 20
  std::vector<std::string> letters;              // 26
  std::vector<std::string> nameCharacters[3];    // given to the three places of a staff name
};

const DemoPools& Pools();

}  // namespace datamgmt
