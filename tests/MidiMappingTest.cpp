// The controller's MIDI mapping as a host uses it (IMidiMapping::getMidiControllerAssignment), and
// what a host's values for the mapped parameters become: MIDI messages that reach the engine. The
// Pellam engine has 100 parameters and one program, so controller n is parameter 101 + n.
#include "InstalledPlugin.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;

namespace
{
constexpr Vst::ParamID controllerOffset = 101;
constexpr Vst::ParamID untouched = 0xDEADBEEF;

std::string connectionName (const testing::TestParamInfo<vst3host::ConnectionMode>& info)
{
    return info.param == vst3host::ConnectionMode::direct ? "Direct" : "ThroughProxies";
}

struct AssignmentCase
{
    int32 busIndex;
    int16 channel;
    Vst::CtrlNumber controller;
    tresult expectedResult;
    Vst::ParamID expectedId; // untouched: the caller's value stays
};

// Channel 0 answers its table entry; other channels answer true and leave the ID alone; controller
// numbers outside 0-129 read nothing.
const AssignmentCase assignmentCases[] = {
    {0, 0, 0, kResultTrue, controllerOffset},
    {0, 0, 7, kResultTrue, controllerOffset + 7},
    {0, 0, Vst::kAfterTouch, kResultTrue, controllerOffset + 128},
    {0, 0, Vst::kPitchBend, kResultTrue, controllerOffset + 129},
    {3, 0, 7, kResultTrue, controllerOffset + 7},
    {0, 1, 7, kResultTrue, untouched},
    {0, 15, 0, kResultTrue, untouched},
    {0, -1, 7, kResultTrue, untouched},
    {0, 16, 7, kResultTrue, untouched},
    {0, 0, Vst::kCountCtrlNumber, kResultFalse, untouched},
    {0, 0, -1, kResultFalse, untouched},
    {0, 0, 0x7FFF, kResultFalse, untouched},
};

class MidiMapping : public testing::TestWithParam<vst3host::ConnectionMode>
{
protected:
    static vst3host::InstanceOptions connected (vst3host::ConnectionMode mode)
    {
        vst3host::InstanceOptions options;
        options.connection = mode;
        return options;
    }
};
} // namespace

TEST_P (MidiMapping, AnswersChannelZeroFromItsTableAndLeavesOtherChannelsAlone)
{
    InstalledPlugin installed ("Pellam", {}, connected (GetParam()));
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto* mapping = installed.plugin().midiMapping();
    ASSERT_NE (mapping, nullptr);

    for (const auto& query : assignmentCases)
    {
        SCOPED_TRACE ("bus " + std::to_string (query.busIndex) + ", channel " + std::to_string (query.channel) +
                      ", controller " + std::to_string (query.controller));
        Vst::ParamID id = untouched;
        EXPECT_EQ (mapping->getMidiControllerAssignment (query.busIndex, query.channel, query.controller, id),
                   query.expectedResult);
        EXPECT_EQ (id, query.expectedId);
    }
}

TEST_P (MidiMapping, TurnsEveryPointOfAControllerParameterIntoAMessageOnMidiChannel1)
{
    InstalledPlugin installed ("Pellam", {}, connected (GetParam()));
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& plugin = installed.plugin();
    ASSERT_EQ (plugin.startProcessing (44100.0, 512), kResultOk);
    ASSERT_EQ (plugin.process (512), kResultOk);

    const auto before = installed.control->lastSequence();
    vst3host::ParameterChanges changes;
    changes.addChange (controllerOffset + 1, 0, 0.5);
    changes.addChange (controllerOffset + 1, 300, 1.0);
    changes.addChange (controllerOffset + Vst::kPitchBend, 100, 0.5);
    changes.addChange (controllerOffset + Vst::kAfterTouch, 200, 0.25);
    ASSERT_EQ (plugin.process (512, nullptr, &changes), kResultOk);

    struct Message
    {
        int32 offset;
        unsigned char status, first, second;
    };
    // Control change 1: int (v * 128) limited to 127; pitch wheel int (v * 16384) as LSB, MSB; channel
    // pressure has no second data byte.
    const Message expected[] = {
        {0, 0xB0, 1, 64},
        {100, 0xE0, 0x00, 0x40},
        {200, 0xD0, 32, 0},
        {300, 0xB0, 1, 127},
    };
    const auto received = installed.engineLog (TestEngineLogMidiEvent, before);
    ASSERT_EQ (received.size(), std::size (expected));
    for (std::size_t i = 0; i < received.size(); ++i)
    {
        SCOPED_TRACE ("message " + std::to_string (i));
        EXPECT_EQ (received[i].index, expected[i].offset);
        EXPECT_EQ (received[i].data[0], expected[i].status);
        EXPECT_EQ (received[i].data[1], expected[i].first);
        if (expected[i].status != 0xD0)
        {
            EXPECT_EQ (received[i].data[2], expected[i].second);
        }
    }
    EXPECT_TRUE (installed.engineLog (TestEngineLogSetParameter, before).empty())
        << "controller parameters set no engine parameter";
}

INSTANTIATE_TEST_SUITE_P (ConnectedAsDawsDo, MidiMapping,
                          testing::Values (vst3host::ConnectionMode::throughProxies, vst3host::ConnectionMode::direct),
                          connectionName);

TEST (MidiMappingUnconnected, HandsOutNoIdAndSendsNoControllerBeforeTheControllerKnowsItsComponent)
{
    vst3host::InstanceOptions options;
    options.connection = vst3host::ConnectionMode::none;
    InstalledPlugin installed ("Pellam", {}, options);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& plugin = installed.plugin();
    ASSERT_NE (plugin.midiMapping(), nullptr);
    EXPECT_EQ (plugin.parameterCount(), 0) << "the list is built only once connected";

    for (const Vst::CtrlNumber controller : {0, 7, 129})
    {
        Vst::ParamID id = untouched;
        EXPECT_EQ (plugin.midiMapping()->getMidiControllerAssignment (0, 0, controller, id), kResultFalse);
        EXPECT_EQ (id, untouched) << "controller " << controller;
    }

    // The component has no controller to ask either: a value under a controller parameter's ID is
    // no parameter of its own and becomes no message.
    ASSERT_EQ (plugin.startProcessing (44100.0, 512), kResultOk);
    const auto before = installed.control->lastSequence();
    vst3host::ParameterChanges changes;
    changes.addChange (controllerOffset + 7, 0, 0.5);
    ASSERT_EQ (plugin.process (512, nullptr, &changes), kResultOk);
    EXPECT_TRUE (installed.engineLog (TestEngineLogMidiEvent, before).empty());
    EXPECT_TRUE (installed.engineLog (TestEngineLogSetParameter, before).empty());
}
