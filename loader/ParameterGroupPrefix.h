#pragma once

#include <juce_core/juce_core.h>

/** The group an engine parameter belongs to, as a name prefix: "Global: " for the 24 global parameters
    (every negative index included), "Layer1: " to "Layer4: " for the four layers of 300 parameters that
    follow, and an empty text past them. At most maxLen characters of it; a negative maxLen gives the
    whole prefix. */
juce::String getParameterGroupPrefix (int index, int maxLen);
