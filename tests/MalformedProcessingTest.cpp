// Blocks a careless host hands to process(): before activation or after it, longer than the block
// size it set up, of a negative length, or with no channel arrays. The module must write nothing
// outside the host's buffers, must not crash, and must refuse what it cannot process: it clears
// the host's outputs for the block's length and answers kResultFalse, and nothing of the block
// (audio, notes, parameter values) reaches the engine. The valid blocks these were made from still
// play exactly as before.
#include "InstalledPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double hostRate = 48000.0;
constexpr int32 hostBlock = 512;
// Room behind the longest block, so that a write past a block's end shows.
constexpr int32 hostCapacity = 8 * hostBlock + 256;
constexpr double marker = 0.25;
constexpr int16 notePitch = 60;
constexpr int32 noteOffset = 10;
// Korvathen's first engine parameter (ID text "0").
constexpr Vst::ParamID firstEngineParameter = 48;

enum class Lifecycle
{
    setUpOnly,  ///< set up, buses on, never activated
    active,     ///< set up, activated, processing
    deactivated ///< activated, processed, then deactivated
};

enum class Channels
{
    hostBuffers,  ///< the host's own buffers
    nullArrays,   ///< the output bus is there, its channel array pointer is null
    noOutputBuses ///< no output bus at all (numOutputs 0, outputs null)
};

struct BlockCase
{
    const char* name;
    Lifecycle lifecycle;
    int32 numSamples;
    Channels channels;
    tresult expected;
    bool engineProcesses;
};

// clang-format off
const BlockCase blockCases[] = {
    // The valid blocks.
    {"AtTheBlockSize",                Lifecycle::active,      hostBlock,     Channels::hostBuffers,   kResultTrue,  true},
    {"ShorterThanTheBlockSize",       Lifecycle::active,      100,           Channels::hostBuffers,   kResultTrue,  true},
    {"ActiveWithNullChannelArrays",   Lifecycle::active,      hostBlock,     Channels::nullArrays,    kResultTrue,  true},
    // Longer than set up.
    {"OneSampleLonger",               Lifecycle::active,      hostBlock + 1, Channels::hostBuffers,   kResultFalse, false},
    {"TwiceTheBlockSize",             Lifecycle::active,      2 * hostBlock, Channels::hostBuffers,   kResultFalse, false},
    {"EightTimesTheBlockSize",        Lifecycle::active,      8 * hostBlock, Channels::hostBuffers,   kResultFalse, false},
    // Negative lengths.
    {"MinusOne",                      Lifecycle::active,      -1,            Channels::hostBuffers,   kResultFalse, false},
    {"MostNegative",                  Lifecycle::active,      std::numeric_limits<int32>::min(), Channels::hostBuffers, kResultFalse, false},
    // Outside the active state.
    {"BeforeActivation",              Lifecycle::setUpOnly,   hostBlock,     Channels::hostBuffers,   kResultFalse, false},
    {"BeforeActivationNullArrays",    Lifecycle::setUpOnly,   hostBlock,     Channels::nullArrays,    kResultFalse, false},
    {"BeforeActivationNoOutputBuses", Lifecycle::setUpOnly,   hostBlock,     Channels::noOutputBuses, kResultFalse, false},
    {"AfterDeactivation",             Lifecycle::deactivated, hostBlock,     Channels::hostBuffers,   kResultFalse, false},
    {"AfterDeactivationNullArrays",   Lifecycle::deactivated, hostBlock,     Channels::nullArrays,    kResultFalse, false},
    {"AfterDeactivationLonger",       Lifecycle::deactivated, 2 * hostBlock, Channels::hostBuffers,   kResultFalse, false},
};
// clang-format on

struct Precision
{
    int32 sampleSize;
    const char* name;
};

const Precision precisions[] = { { Vst::kSample32, "32" }, { Vst::kSample64, "64" } };

void PrintTo (const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

void PrintTo (const Precision& p, std::ostream* os)
{
    *os << p.name << "-bit";
}

using BlockParam = std::tuple<BlockCase, Precision>;

std::string blockName (const testing::TestParamInfo<BlockParam>& info)
{
    return std::string (std::get<0> (info.param).name) + "_" + std::get<1> (info.param).name;
}

/** What of a block reached the engine: its renders, its MIDI events and its parameter values. */
std::vector<TestEngineLogEntry> blockTraffic (const InstalledPlugin& installed, uint64_t after)
{
    std::vector<TestEngineLogEntry> traffic;
    for (const auto kind : { TestEngineLogProcessReplacing, TestEngineLogProcessDoubleReplacing,
                             TestEngineLogProcessAccumulating, TestEngineLogMidiEvent, TestEngineLogSetParameter })
        for (const auto& entry : installed.engineLog (kind, after))
            traffic.push_back (entry);
    return traffic;
}

std::string describe (const std::vector<TestEngineLogEntry>& entries)
{
    std::string text;
    for (const auto& entry : entries)
        text += "{kind " + std::to_string (entry.kind) + ", index " + std::to_string (entry.index) + "} ";
    return text;
}

class MalformedBlock : public testing::TestWithParam<BlockParam>
{
};
} // namespace

TEST_P (MalformedBlock, WritesOnlyInsideTheBlockAndReachesTheEngineOnlyWhenValid)
{
    const auto& block = std::get<0> (GetParam());
    const auto sampleSize = std::get<1> (GetParam()).sampleSize;
    InstalledPlugin installed ("Korvathen");
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    ASSERT_EQ (instance.setupProcessing (hostRate, hostBlock, sampleSize), kResultOk);
    instance.activateAllBuses();
    if (block.lifecycle != Lifecycle::setUpOnly)
    {
        ASSERT_EQ (instance.setActive (true), kResultOk);
        instance.setProcessing (true);
        ASSERT_EQ (instance.process (hostBlock), kResultOk);
    }
    if (block.lifecycle == Lifecycle::deactivated)
        instance.stopProcessing();
    instance.reserveSamples (hostCapacity);
    auto& outputs = instance.outputs();
    ASSERT_EQ (outputs.busCount(), 1);
    ASSERT_EQ (outputs.channelCount (0), 2);
    outputs.fill (marker);

    vst3host::EventList events;
    events.addNoteOn (noteOffset, notePitch, 0.8f);
    vst3host::ParameterChanges changes;
    changes.addChange (firstEngineParameter, 0, 0.75);
    auto data = instance.blockData (block.numSamples, &events, &changes);
    Vst::AudioBusBuffers nullArrayBus {};
    nullArrayBus.numChannels = 2;
    if (block.channels == Channels::nullArrays)
        data.outputs = &nullArrayBus;
    if (block.channels == Channels::noOutputBuses)
    {
        data.numOutputs = 0;
        data.outputs = nullptr;
    }

    const auto mark = installed.control->lastSequence();
    EXPECT_EQ (instance.processData (data), block.expected);

    // The host's buffers: the block's part written (rendered or cleared), the rest untouched.
    const auto written = block.channels == Channels::hostBuffers ? std::max<int32> (0, block.numSamples) : 0;
    for (int32 channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE ("channel " + std::to_string (channel));
        int32 wrongInside = 0;
        int32 wrongOutside = 0;
        for (int32 i = 0; i < hostCapacity; ++i)
        {
            const auto value = outputs.sample (0, channel, i);
            if (i >= written)
                wrongOutside += value != marker ? 1 : 0;
            else if (block.expected != kResultTrue)
                wrongInside += value != 0.0 ? 1 : 0;
            else
                wrongInside += value == marker ? 1 : 0;
        }
        EXPECT_EQ (wrongOutside, 0) << "samples changed outside the block";
        EXPECT_EQ (wrongInside, 0) << (block.expected == kResultTrue ? "samples the block left unwritten"
                                                                     : "samples of a refused block not cleared");
    }

    const auto traffic = blockTraffic (installed, mark);
    if (!block.engineProcesses)
    {
        EXPECT_TRUE (traffic.empty()) << describe (traffic);
    }
    else
    {
        const auto renders = installed.engineLog (
            sampleSize == Vst::kSample64 ? TestEngineLogProcessDoubleReplacing : TestEngineLogProcessReplacing, mark);
        ASSERT_EQ (renders.size(), 1u);
        EXPECT_EQ (renders[0].index, block.numSamples);
        const auto midi = installed.engineLog (TestEngineLogMidiEvent, mark);
        ASSERT_EQ (midi.size(), 1u);
        EXPECT_EQ (midi[0].index, noteOffset);
        EXPECT_EQ (midi[0].data[1], notePitch);
        const auto values = installed.engineLog (TestEngineLogSetParameter, mark);
        ASSERT_EQ (values.size(), 1u);
        EXPECT_EQ (values[0].index, 0);
        EXPECT_FLOAT_EQ (static_cast<float> (values[0].opt), 0.75f);
    }

    // Whatever came before, a valid block afterwards plays exactly as always.
    if (!instance.isActive())
    {
        ASSERT_EQ (instance.startProcessing (hostRate, hostBlock, sampleSize), kResultOk);
    }
    const auto afterMark = installed.control->lastSequence();
    events.clear();
    events.addNoteOn (noteOffset, notePitch + 7, 0.8f);
    ASSERT_EQ (instance.process (hostBlock, &events), kResultOk);
    const auto midi = installed.engineLog (TestEngineLogMidiEvent, afterMark);
    ASSERT_EQ (midi.size(), 1u);
    EXPECT_EQ (midi[0].index, noteOffset);
    EXPECT_EQ (midi[0].data[1], notePitch + 7);
    EXPECT_GT (instance.outputs().peak (0, hostBlock), 0.0);
    instance.stopProcessing();
}

INSTANTIATE_TEST_SUITE_P (Cases, MalformedBlock,
                          testing::Combine (testing::ValuesIn (blockCases), testing::ValuesIn (precisions)), blockName);
