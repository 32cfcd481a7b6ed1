#include "ParameterGroupPrefix.h"

#include <cstddef>
#include <iterator>

juce::String getParameterGroupPrefix (int index, int maxLen)
{
    constexpr int globalParameterCount = 24;
    constexpr int parametersPerLayer = 300;

    const int group = index < globalParameterCount ? 0 : (index - globalParameterCount) / parametersPerLayer + 1;

    static constexpr const char* prefixes[] = {"Global: ", "Layer1: ", "Layer2: ", "Layer3: ", "Layer4: "};

    if (group >= static_cast<int> (std::size (prefixes)))
        return {};

    // maxLen is taken as a count without sign, so a negative one leaves the prefix whole.
    juce::String prefix;
    prefix.append (prefixes[group], static_cast<std::size_t> (maxLen));
    return prefix;
}
