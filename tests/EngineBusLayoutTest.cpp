// Bus layouts of WrapperProcessor around a real test engine hosted by JUCE's VST2 format (no input,
// one stereo output): which layouts the pair accepts, that the engine follows each accepted one, and
// that preparation brings the engine to a layout that reached only the processor.
#include "BusLayouts.h"
#include "EngineControl.h"
#include "Vst2Interface.h"
#include "WrappedTestEngine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

namespace
{
using BusesLayout = juce::AudioProcessor::BusesLayout;
using juce::AudioChannelSet;

constexpr const char* engineFile = "KorvathenX64.dll";

/** "in [] out [Stereo]": readable in a failure message, and equal exactly when the layouts are. */
std::string describe (const BusesLayout& layout)
{
    auto sets = [] (const juce::Array<AudioChannelSet>& buses)
    {
        juce::StringArray names;

        for (const auto& set : buses)
            names.add (set.isDisabled() ? juce::String ("disabled") : set.getDescription());

        return "[" + names.joinIntoString (", ").toStdString() + "]";
    };

    return "in " + sets (layout.inputBuses) + " out " + sets (layout.outputBuses);
}

const BusesLayout engineDefault = makeLayout ({}, {AudioChannelSet::stereo()});

//==============================================================================
struct LayoutCase
{
    const char* label;
    BusesLayout layout;
    bool supported;
};

void PrintTo (const LayoutCase& c, std::ostream* out)
{
    *out << c.label;
}

const LayoutCase layoutCases[]{
    {"StereoOutput", makeLayout ({}, {AudioChannelSet::stereo()}), true},
    {"MonoOutput", makeLayout ({}, {AudioChannelSet::mono()}), true},
    {"DisabledOutput", makeLayout ({}, {AudioChannelSet::disabled()}), true},
    {"ThreeOutputChannels", makeLayout ({}, {AudioChannelSet::createLCR()}), false},
    {"FourOutputChannels", makeLayout ({}, {AudioChannelSet::quadraphonic()}), false},
    {"MonoInput", makeLayout ({AudioChannelSet::mono()}, {AudioChannelSet::stereo()}), false},
    {"DisabledInputBus", makeLayout ({AudioChannelSet::disabled()}, {AudioChannelSet::stereo()}), false},
    {"TwoOutputBuses", makeLayout ({}, {AudioChannelSet::stereo(), AudioChannelSet::stereo()}), false},
    {"NoOutputBus", makeLayout ({}, {}), false},
};

class EngineLayout : public testing::TestWithParam<LayoutCase>
{
};

TEST_P (EngineLayout, IsSupportedAndAppliedToBothOrNeither)
{
    const auto& param = GetParam();
    WrappedTestEngine rig (engineFile);
    ASSERT_TRUE (rig.isReady());
    auto& processor = *rig.processor;
    ASSERT_EQ (describe (processor.getBusesLayout()), describe (engineDefault));

    EXPECT_EQ (processor.isBusesLayoutSupported (param.layout), param.supported);
    EXPECT_EQ (processor.checkBusesLayoutSupported (param.layout), param.supported);

    // JUCE only ever applies layouts with the processor's own bus counts.
    const bool sameBusCounts = param.layout.inputBuses.size() == processor.getBusCount (true) &&
                               param.layout.outputBuses.size() == processor.getBusCount (false);

    if (!sameBusCounts)
        return;

    EXPECT_EQ (processor.setBusesLayout (param.layout), param.supported);

    const auto expected = describe (param.supported ? param.layout : engineDefault);
    EXPECT_EQ (describe (processor.getBusesLayout()), expected);
    EXPECT_EQ (describe (rig.engine->getBusesLayout()), expected);
}

INSTANTIATE_TEST_SUITE_P (Korvathen, EngineLayout, testing::ValuesIn (layoutCases),
                          [] (const testing::TestParamInfo<LayoutCase>& info)
                          { return std::string (info.param.label); });

//==============================================================================
TEST (EngineBusCount, NeverChanges)
{
    WrappedTestEngine rig (engineFile);
    ASSERT_TRUE (rig.isReady());
    auto& processor = *rig.processor;

    for (const bool isInput : {true, false})
    {
        SCOPED_TRACE (isInput ? "input" : "output");
        EXPECT_FALSE (processor.canAddBus (isInput));
        EXPECT_FALSE (processor.canRemoveBus (isInput));
        EXPECT_FALSE (processor.addBus (isInput));
        EXPECT_FALSE (processor.removeBus (isInput));
    }

    processor.prepareToPlay (44100.0, 512);

    for (auto* side :
         {static_cast<juce::AudioProcessor*> (&processor), static_cast<juce::AudioProcessor*> (rig.engine)})
    {
        EXPECT_EQ (side->getBusCount (true), 0);
        EXPECT_EQ (side->getBusCount (false), 1);
    }

    processor.releaseResources();
}

//==============================================================================
struct PreparedLayoutCase
{
    const char* label;
    AudioChannelSet output;
};

void PrintTo (const PreparedLayoutCase& c, std::ostream* out)
{
    *out << c.label;
}

class PreparedLayout : public testing::TestWithParam<PreparedLayoutCase>
{
};

// The single-bus change (what JUCE's VST3 wrapper does for its preferred channel configuration and
// for a host's bus activation) reaches the processor only; preparation brings the engine along.
TEST_P (PreparedLayout, ReachesTheEngineWithPreparation)
{
    const auto& param = GetParam();
    WrappedTestEngine rig (engineFile);
    ASSERT_TRUE (rig.isReady());
    auto& processor = *rig.processor;
    auto& engine = *rig.engine;

    ASSERT_TRUE (processor.setChannelLayoutOfBus (false, 0, param.output));
    const auto wanted = describe (makeLayout ({}, {param.output}));
    ASSERT_EQ (describe (processor.getBusesLayout()), wanted);
    ASSERT_EQ (describe (engine.getBusesLayout()), describe (engineDefault));

    const auto mark = rig.control.lastSequence();
    processor.prepareToPlay (48000.0, 256);

    EXPECT_EQ (describe (engine.getBusesLayout()), wanted);
    EXPECT_EQ (describe (processor.getBusesLayout()), wanted);
    EXPECT_EQ (engine.getSampleRate(), 48000.0);
    EXPECT_EQ (engine.getBlockSize(), 256);

    // The engine was told the layout and the rate, and switched on.
    EXPECT_FALSE (rig.control.dispatcherCalls (rig.serial, Vst2::effSetSpeakerArrangement, mark).empty());
    const auto rates = rig.control.dispatcherCalls (rig.serial, Vst2::effSetSampleRate, mark);
    ASSERT_FALSE (rates.empty());
    EXPECT_EQ (rates.back().opt, 48000.0);
    const auto mains = rig.control.dispatcherCalls (rig.serial, Vst2::effMainsChanged, mark);
    ASSERT_FALSE (mains.empty());
    EXPECT_EQ (mains.back().value, 1);

    // The host's buffer has the processor's channels; the engine plays into them.
    const int channels = processor.getTotalNumOutputChannels();
    EXPECT_EQ (channels, param.output.size());

    if (channels > 0)
    {
        juce::AudioBuffer<float> buffer (channels, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8)110), 0);
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < channels; ++channel)
            EXPECT_GT (buffer.getMagnitude (channel, 0, 256), 0.01f) << "channel " << channel;
    }

    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Korvathen, PreparedLayout,
                          testing::Values (PreparedLayoutCase{"Mono", AudioChannelSet::mono()},
                                           PreparedLayoutCase{"Disabled", AudioChannelSet::disabled()}),
                          [] (const testing::TestParamInfo<PreparedLayoutCase>& info)
                          { return std::string (info.param.label); });

// The reverse: the engine left at another layout than the processor's. Setting the processor's own
// layout again changes nothing anywhere; the next preparation brings the engine back.
TEST (PreparedLayout, BringsTheEngineBackToTheProcessorsLayout)
{
    WrappedTestEngine rig (engineFile);
    ASSERT_TRUE (rig.isReady());
    auto& processor = *rig.processor;
    auto& engine = *rig.engine;
    const auto mono = makeLayout ({}, {AudioChannelSet::mono()});

    ASSERT_TRUE (engine.setBusesLayout (mono));
    ASSERT_TRUE (processor.setBusesLayout (processor.getBusesLayout()));
    EXPECT_EQ (describe (engine.getBusesLayout()), describe (mono));

    processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (describe (engine.getBusesLayout()), describe (engineDefault));
    EXPECT_EQ (describe (processor.getBusesLayout()), describe (engineDefault));
    processor.releaseResources();
}
} // namespace
