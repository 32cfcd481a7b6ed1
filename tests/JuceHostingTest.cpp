#include "TestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

TEST (JuceHosting, VstFormatIsAvailable)
{
    juce::VSTPluginFormat format;
    EXPECT_EQ (format.getName(), "VST");
}
