#include "ParameterGroupPrefix.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <utility>

namespace
{

/** Rows print as their names in gtest's messages. */
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& row)
{
    return os << row.name;
}
struct PrefixCase
{
    const char* name;
    int index;
    int maxLen;
    const char* expected;
};

class ParameterGroupPrefix : public testing::TestWithParam<PrefixCase>
{
};

TEST_P (ParameterGroupPrefix, NamesTheGroupOfTheIndexCutToMaxLen)
{
    const auto& row = GetParam();
    EXPECT_EQ (getParameterGroupPrefix (row.index, row.maxLen).toStdString(), row.expected);
}

const PrefixCase prefixCases[] = {
    {"FirstGlobal", 0, 8, "Global: "},
    {"LastGlobal", 23, 8, "Global: "},
    {"NegativeIndexIsGlobal", -5, 8, "Global: "},
    {"LowestIndexIsGlobal", INT_MIN, 8, "Global: "},
    {"FirstOfLayer1", 24, 8, "Layer1: "},
    {"LastOfLayer1", 323, 8, "Layer1: "},
    {"FirstOfLayer2", 324, 8, "Layer2: "},
    {"LastOfLayer2", 623, 8, "Layer2: "},
    {"FirstOfLayer3", 624, 8, "Layer3: "},
    {"LastOfLayer3", 923, 8, "Layer3: "},
    {"FirstOfLayer4", 924, 8, "Layer4: "},
    {"LastOfLayer4", 1223, 8, "Layer4: "},
    {"PastTheLayers", 1224, 8, ""},
    {"HighestIndex", INT_MAX, 8, ""},
    {"PastTheLayersWithoutLimit", 1224, -1, ""},
    {"CutToThree", 0, 3, "Glo"},
    {"CutToSeven", 324, 7, "Layer2:"},
    {"CutToNothing", 0, 0, ""},
    {"LongerLimitGivesTheWholePrefix", 924, 100, "Layer4: "},
    {"NegativeLimitGivesTheWholePrefix", 0, -1, "Global: "},
    {"LowestLimitGivesTheWholePrefix", 24, INT_MIN, "Layer1: "},
};

INSTANTIATE_TEST_SUITE_P (Cases, ParameterGroupPrefix, testing::ValuesIn (prefixCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
