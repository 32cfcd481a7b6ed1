// WrapperProcessor around a fake engine instance: construction from the engine's buses, the forwarded
// operations, the relay of the engine's notifications, and destruction.
#include "WrapperProcessor.h"
#include "BusLayouts.h"
#include "fakes/WrappedFakeEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using BusesProperties = FakeEngineInstance::BusesProperties;
using BusesLayout = juce::AudioProcessor::BusesLayout;

/** Rows print as their names in gtest's messages. */
template <typename Case, typename = decltype (std::declval<const Case&>().name)>
std::ostream& operator<< (std::ostream& os, const Case& row)
{
    return os << row.name;
}

//==============================================================================
struct ConstructionCase
{
    const char* name;
    BusesProperties engineBuses;
    std::function<void (FakeEngineInstance&)> engineChangeSince; // what the engine did after creating its buses
    std::vector<std::string> expectedInputs;
    std::vector<std::string> expectedOutputs;
};

class WrapperProcessorConstruction : public testing::TestWithParam<ConstructionCase>
{
};

TEST_P (WrapperProcessorConstruction, CopiesTheEngineBusesAsTheyWereCreated)
{
    const auto& row = GetParam();
    auto fake = std::make_unique<FakeEngineInstance> (row.engineBuses);

    if (row.engineChangeSince)
        row.engineChangeSince (*fake);

    const auto engineInputsBefore = FakeEngineInstance::busesText (*fake, true);
    const auto engineOutputsBefore = FakeEngineInstance::busesText (*fake, false);

    WrappedFakeEngine rig (std::move (fake));

    EXPECT_EQ (FakeEngineInstance::busesText (*rig.processor, true), row.expectedInputs);
    EXPECT_EQ (FakeEngineInstance::busesText (*rig.processor, false), row.expectedOutputs);

    // Reading the engine's buses leaves them as they were.
    EXPECT_EQ (FakeEngineInstance::busesText (rig.engine, true), engineInputsBefore);
    EXPECT_EQ (FakeEngineInstance::busesText (rig.engine, false), engineOutputsBefore);
}

const ConstructionCase constructionCases[] = {
    {"NoInputAndOneEnabledStereoOutput",
     FakeEngineInstance::stereoOutput(),
     nullptr,
     {},
     {"Main Out | default Stereo | current Stereo | enabled by default"}},
    {"SeveralBusesKeepTheirOrderNamesLayoutsAndFlags",
     BusesProperties()
         .withInput ("In A", juce::AudioChannelSet::mono(), true)
         .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
         .withOutput ("Out 1", juce::AudioChannelSet::stereo(), true)
         .withOutput ("Out 2", juce::AudioChannelSet::mono(), false)
         .withOutput ("Out 3", juce::AudioChannelSet::create5point1(), true),
     nullptr,
     {"In A | default Mono | current Mono | enabled by default",
      "Sidechain | default Stereo | current Disabled | disabled by default"},
     {"Out 1 | default Stereo | current Stereo | enabled by default",
      "Out 2 | default Mono | current Disabled | disabled by default",
      "Out 3 | default 5.1 Surround | current 5.1 Surround | enabled by default"}},
    {"BusDisabledByDefaultStaysDisabledThoughTheEngineEnabledItSince",
     FakeEngineInstance::stereoOutput().withOutput ("Aux", juce::AudioChannelSet::stereo(), false),
     [] (FakeEngineInstance& engine) { ASSERT_TRUE (engine.enableAllBuses()); },
     {},
     {"Main Out | default Stereo | current Stereo | enabled by default",
      "Aux | default Stereo | current Disabled | disabled by default"}},
    {"CurrentLayoutOfTheEngineIsNotCopied",
     FakeEngineInstance::stereoOutput(),
     [] (FakeEngineInstance& engine)
     { ASSERT_TRUE (engine.setBusesLayout (outputLayout ({juce::AudioChannelSet::mono()}))); },
     {},
     {"Main Out | default Stereo | current Stereo | enabled by default"}},
    {"EngineWithoutBuses", BusesProperties(), nullptr, {}, {}},
};

INSTANTIATE_TEST_SUITE_P (Cases, WrapperProcessorConstruction, testing::ValuesIn (constructionCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (WrapperProcessorConstruction, RegistersWithTheEngineOnceAndNothingElse)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    const juce::AudioProcessorListener* processorAsListener = rig.processor.get();

    EXPECT_EQ (rig.engine.callTexts(),
               std::vector<std::string>{"addListener(" + FakeEngineInstance::addressText (processorAsListener) + ")"});
}

//==============================================================================
// Objects handed through the forwarded operations; they outlive every processor of this file.
class SilentListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

class SilentPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return {}; }
};

SilentListener probeListener;
SilentPlayHead probePlayHead;

std::string text (bool value)
{
    return value ? "true" : "false";
}
std::string text (int value)
{
    return std::to_string (value);
}
std::string text (float value)
{
    return std::to_string (value);
}
std::string text (double value)
{
    return std::to_string (value);
}
std::string text (const juce::String& value)
{
    return value.toStdString();
}

struct ForwardedCase
{
    const char* name;
    std::function<std::string (WrapperProcessor&)> call; // calls the operation, answers its result as text
    std::string expectedEngineCall;
    std::string expectedResult;
};

class WrapperProcessorForwarding : public testing::TestWithParam<ForwardedCase>
{
};

TEST_P (WrapperProcessorForwarding, CallsTheSameOperationOnTheEngineOnceAndReturnsItsAnswer)
{
    const auto& row = GetParam();
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());
    rig.log->clear();

    const auto result = row.call (*rig.processor);

    EXPECT_EQ (rig.engine.callTexts(), std::vector<std::string>{row.expectedEngineCall});
    EXPECT_EQ (result, row.expectedResult);
}

// The fake's answers differ from JUCE's own defaults, so an operation left to JUCE fails its row.
std::vector<ForwardedCase> forwardedCases()
{
    using W = WrapperProcessor;

    return {
        {"getName", [] (W& p) { return text (p.getName()); }, "getName()", "Fake engine"},
        {"canAddBus", [] (W& p) { return text (p.canAddBus (true)); }, "canAddBus(input)", "true"},
        {"canRemoveBus", [] (W& p) { return text (p.canRemoveBus (false)); }, "canRemoveBus(output)", "true"},
        {"supportsDoublePrecisionProcessing", [] (W& p) { return text (p.supportsDoublePrecisionProcessing()); },
         "supportsDoublePrecisionProcessing()", "true"},
        {"getTailLengthSeconds", [] (W& p) { return text (p.getTailLengthSeconds()); }, "getTailLengthSeconds()",
         text (2.5)},
        {"acceptsMidi", [] (W& p) { return text (p.acceptsMidi()); }, "acceptsMidi()", "true"},
        {"producesMidi", [] (W& p) { return text (p.producesMidi()); }, "producesMidi()", "true"},
        {"supportsMPE", [] (W& p) { return text (p.supportsMPE()); }, "supportsMPE()", "true"},
        {"isMidiEffect", [] (W& p) { return text (p.isMidiEffect()); }, "isMidiEffect()", "true"},
        {"reset",
         [] (W& p)
         {
             p.reset();
             return std::string();
         },
         "reset()", ""},
        {"hasEditor", [] (W& p) { return text (p.hasEditor()); }, "hasEditor()", "true"},
        {"refreshParameterList",
         [] (W& p)
         {
             p.refreshParameterList();
             return std::string();
         },
         "refreshParameterList()", ""},

        {"getNumPrograms", [] (W& p) { return text (p.getNumPrograms()); }, "getNumPrograms()", "7"},
        {"getCurrentProgram", [] (W& p) { return text (p.getCurrentProgram()); }, "getCurrentProgram()", "3"},
        {"setCurrentProgram",
         [] (W& p)
         {
             p.setCurrentProgram (4);
             return std::string();
         },
         "setCurrentProgram(4)", ""},
        {"getProgramName", [] (W& p) { return text (p.getProgramName (6)); }, "getProgramName(6)", "Program 6"},
        {"changeProgramName",
         [] (W& p)
         {
             p.changeProgramName (2, "New name");
             return std::string();
         },
         "changeProgramName(2, New name)", ""},

        {"getStateInformation",
         [] (W& p)
         {
             juce::MemoryBlock state;
             p.getStateInformation (state);
             return state.toString().toStdString();
         },
         "getStateInformation()", "engine bank"},
        {"getCurrentProgramStateInformation",
         [] (W& p)
         {
             juce::MemoryBlock state;
             p.getCurrentProgramStateInformation (state);
             return state.toString().toStdString();
         },
         "getCurrentProgramStateInformation()", "engine program"},
        {"setStateInformation",
         [] (W& p)
         {
             p.setStateInformation ("bank", 4);
             return std::string();
         },
         "setStateInformation(bank, 4)", ""},
        {"setCurrentProgramStateInformation",
         [] (W& p)
         {
             p.setCurrentProgramStateInformation ("prog", 3);
             return std::string();
         },
         "setCurrentProgramStateInformation(pro, 3)", ""},

        {"numChannelsChanged",
         [] (W& p)
         {
             p.numChannelsChanged();
             return std::string();
         },
         "numChannelsChanged()", ""},
        {"numBusesChanged",
         [] (W& p)
         {
             p.numBusesChanged();
             return std::string();
         },
         "numBusesChanged()", ""},
        {"processorLayoutsChanged",
         [] (W& p)
         {
             p.processorLayoutsChanged();
             return std::string();
         },
         "processorLayoutsChanged()", ""},

        {"addListener",
         [] (W& p)
         {
             p.addListener (&probeListener);
             return std::string();
         },
         "addListener(" + FakeEngineInstance::addressText (&probeListener) + ")", ""},
        {"removeListener",
         [] (W& p)
         {
             p.removeListener (&probeListener);
             return std::string();
         },
         "removeListener(" + FakeEngineInstance::addressText (&probeListener) + ")", ""},
        {"setPlayHead",
         [] (W& p)
         {
             p.setPlayHead (&probePlayHead);
             return std::string();
         },
         "setPlayHead(" + FakeEngineInstance::addressText (&probePlayHead) + ")", ""},

        {"getNumParameters", [] (W& p) { return text (p.getNumParameters()); }, "getNumParameters()", "5"},
        {"getParameterNameWithLength", [] (W& p) { return text (p.getParameterName (3, 8)); }, "getParameterName(3, 8)",
         "Name 3/8"},
        {"getParameterName", [] (W& p) { return text (p.getParameterName (3)); }, "getParameterName(3)", "Name 3"},
        {"getParameterID", [] (W& p) { return text (p.getParameterID (4)); }, "getParameterID(4)", "id 4"},
        {"getParameter", [] (W& p) { return text (p.getParameter (2)); }, "getParameter(2)", text (0.375f)},
        {"getParameterTextWithLength", [] (W& p) { return text (p.getParameterText (1, 4)); }, "getParameterText(1, 4)",
         "Text 1/4"},
        {"getParameterText", [] (W& p) { return text (p.getParameterText (1)); }, "getParameterText(1)", "Text 1"},
        {"getParameterNumSteps", [] (W& p) { return text (p.getParameterNumSteps (2)); }, "getParameterNumSteps(2)",
         "12"},
        {"getParameterDefaultValue", [] (W& p) { return text (p.getParameterDefaultValue (3)); },
         "getParameterDefaultValue(3)", text (0.25f)},
        {"getParameterLabel", [] (W& p) { return text (p.getParameterLabel (4)); }, "getParameterLabel(4)", "Label 4"},
        {"isParameterOrientationInverted", [] (W& p) { return text (p.isParameterOrientationInverted (1)); },
         "isParameterOrientationInverted(1)", "true"},
        {"setParameter",
         [] (W& p)
         {
             p.setParameter (3, 0.75f);
             return std::string();
         },
         "setParameter(3, " + text (0.75f) + ")", ""},
        {"isParameterAutomatable", [] (W& p) { return text (p.isParameterAutomatable (2)); },
         "isParameterAutomatable(2)", "false"},
        {"isMetaParameter", [] (W& p) { return text (p.isMetaParameter (0)); }, "isMetaParameter(0)", "true"},
    };
}

INSTANTIATE_TEST_SUITE_P (Operations, WrapperProcessorForwarding, testing::ValuesIn (forwardedCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (WrapperProcessorForwarding, CoversEveryForwardedOperation)
{
    EXPECT_EQ (forwardedCases().size(), 41u);
}

TEST (WrapperProcessorForwarding, ListenersAndPlayHeadStayOffTheProcessorItself)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());

    rig.processor->setPlayHead (&probePlayHead);

    EXPECT_EQ (rig.processor->juce::AudioProcessor::getPlayHead(), nullptr);
    EXPECT_EQ (rig.engine.getPlayHead(), &probePlayHead);
}

//==============================================================================
/** Records every notification it hears, with its source. */
class RecordingListener : public juce::AudioProcessorListener
{
public:
    struct Notification
    {
        std::string text;
        const juce::AudioProcessor* source;

        bool operator== (const Notification& other) const { return text == other.text && source == other.source; }
    };

    std::vector<Notification> heard;

    void audioProcessorParameterChanged (juce::AudioProcessor* source, int parameterIndex, float newValue) override
    {
        heard.push_back (
            {"parameterChanged(" + std::to_string (parameterIndex) + ", " + std::to_string (newValue) + ")", source});
    }

    void audioProcessorChanged (juce::AudioProcessor* source, const ChangeDetails& details) override
    {
        heard.push_back ({std::string ("changed(") + (details.latencyChanged ? "latency " : "") +
                              (details.parameterInfoChanged ? "parameterInfo " : "") +
                              (details.programChanged ? "program " : "") +
                              (details.nonParameterStateChanged ? "nonParameterState" : "") + ")",
                          source});
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* source, int parameterIndex) override
    {
        heard.push_back ({"gestureBegin(" + std::to_string (parameterIndex) + ")", source});
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* source, int parameterIndex) override
    {
        heard.push_back ({"gestureEnd(" + std::to_string (parameterIndex) + ")", source});
    }
};

void PrintTo (const RecordingListener::Notification& notification, std::ostream* os)
{
    *os << notification.text << " from " << notification.source;
}

struct RelayCase
{
    const char* name;
    std::function<void (FakeEngineInstance&, int index)> announce; // the engine's own announcement
    std::function<void (WrapperProcessor&, juce::AudioProcessor* source, int index)>
        relay; // the relay operation itself
    std::function<std::string (int index)> expectedText;
};

const RelayCase relayCases[] = {
    {"ParameterChange", [] (FakeEngineInstance& e, int i) { e.announceParameterChange (i, 0.25f); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int i) { p.audioProcessorParameterChanged (s, i, 0.25f); },
     [] (int i) { return "parameterChanged(" + std::to_string (i) + ", " + std::to_string (0.25f) + ")"; }},
    {"GestureBegin", [] (FakeEngineInstance& e, int i) { e.announceGestureBegin (i); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int i) { p.audioProcessorParameterChangeGestureBegin (s, i); },
     [] (int i) { return "gestureBegin(" + std::to_string (i) + ")"; }},
    {"GestureEnd", [] (FakeEngineInstance& e, int i) { e.announceGestureEnd (i); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int i) { p.audioProcessorParameterChangeGestureEnd (s, i); },
     [] (int i) { return "gestureEnd(" + std::to_string (i) + ")"; }},
    // Change details carry no index; the index column only tells the rows apart.
    {"ChangeDetails",
     [] (FakeEngineInstance& e, int)
     { e.announceChange (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true)); },
     [] (WrapperProcessor& p, juce::AudioProcessor* s, int)
     { p.audioProcessorChanged (s, juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true)); },
     [] (int) { return std::string ("changed(program )"); }},
};

class WrapperProcessorRelay : public testing::TestWithParam<RelayCase>
{
protected:
    RecordingListener listener; // outlives the processor and the engine it may sit on
    WrappedFakeEngine rig{FakeEngineInstance::stereoOutput()};
};

TEST_P (WrapperProcessorRelay, AListenerGivenToTheProcessorHearsTheEngineExactlyOnce)
{
    rig.processor->addListener (&listener);

    GetParam().announce (rig.engine, 2);

    EXPECT_EQ (listener.heard,
               (std::vector<RecordingListener::Notification>{{GetParam().expectedText (2), &rig.engine}}));
}

TEST_P (WrapperProcessorRelay, TheProcessorReannouncesTheEngineNotificationOnItself)
{
    // Bypasses the forwarding, to reach the processor's own listener list, which the relay talks to.
    rig.processor->juce::AudioProcessor::addListener (&listener);

    GetParam().announce (rig.engine, 2);

    EXPECT_EQ (listener.heard,
               (std::vector<RecordingListener::Notification>{{GetParam().expectedText (2), rig.processor.get()}}));
}

INSTANTIATE_TEST_SUITE_P (Notifications, WrapperProcessorRelay, testing::ValuesIn (relayCases),
                          [] (const auto& info) { return std::string (info.param.name); });

class WrapperProcessorRelayOfIndexes : public WrapperProcessorRelay
{
};

TEST_P (WrapperProcessorRelayOfIndexes, IgnoresAnIndexOutsideTheEngineParameters)
{
    rig.processor->juce::AudioProcessor::addListener (&listener);
    rig.engine.parameterCount = 4;

    for (const int index : {4, 5, -1})
        GetParam().relay (*rig.processor, &rig.engine, index);

    GetParam().relay (*rig.processor, &rig.engine, 3);

    // Only the last index lies below the engine's count.
    EXPECT_EQ (listener.heard,
               (std::vector<RecordingListener::Notification>{{GetParam().expectedText (3), rig.processor.get()}}));
}

INSTANTIATE_TEST_SUITE_P (Notifications, WrapperProcessorRelayOfIndexes,
                          testing::ValuesIn (std::begin (relayCases), std::begin (relayCases) + 3),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
struct DestructionCase
{
    const char* name;
    std::function<void (WrapperProcessor&)> before;
};

class WrapperProcessorDestruction : public testing::TestWithParam<DestructionCase>
{
};

TEST_P (WrapperProcessorDestruction, ReleasesTheEngineThenDestroysIt)
{
    WrappedFakeEngine rig (FakeEngineInstance::stereoOutput());

    if (GetParam().before)
        GetParam().before (*rig.processor);

    rig.log->clear();
    rig.processor.reset();

    EXPECT_EQ (FakeEngineInstance::textsOf (*rig.log),
               (std::vector<std::string>{"releaseResources()", "~FakeEngineInstance()"}));
}

const DestructionCase destructionCases[] = {
    {"NeverPrepared", nullptr},
    {"Prepared", [] (WrapperProcessor& p) { p.prepareToPlay (44100.0, 512); }},
    {"PreparedAndReleased",
     [] (WrapperProcessor& p)
     {
         p.prepareToPlay (44100.0, 512);
         p.releaseResources();
     }},
};

INSTANTIATE_TEST_SUITE_P (States, WrapperProcessorDestruction, testing::ValuesIn (destructionCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
