// Golden editing scenarios shared by the parameterised engine tests: the text before ("|"
// the cursor, "[" "]" the shown block), the keys typed, and the text after.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine_test {

struct Scenario {
  const char* name;
  const char* before;
  const char* keys;
  const char* after;
};

inline void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Names each test instance after its case's `name`, so a failure says which case broke.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace engine_test
