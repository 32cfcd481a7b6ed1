// GoogleTest's main for test programs that use JUCE: JUCE's GUI and message manager are set up once
// on the main thread, which is then JUCE's message thread for every test.
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
