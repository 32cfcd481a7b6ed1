// Events and parameter values a careless host sends: system-exclusive data with or without its
// F0/F7 framing, empty or without data; events in blocks of 0 samples (hosts send them to flush
// parameters); and NaN as a parameter value, through the controller and in a block's parameter
// changes. A sysex reaches the engine once, byte for byte, framed once, as a sysex event; an empty
// or null one is dropped; an event of a 0-sample block reaches the engine at deltaFrames 0; a NaN
// leaves the parameter at its value. The valid events and values these were made from reach the
// engine exactly as before.
#include "InstalledPlugin.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double hostRate = 48000.0;
constexpr int32 hostBlock = 256;
constexpr int16 notePitch = 64;
const double notANumber = std::numeric_limits<double>::quiet_NaN();

std::vector<uint8> bytes (std::initializer_list<int> values)
{
    std::vector<uint8> result;
    for (const auto value : values)
        result.push_back (static_cast<uint8> (value));
    return result;
}

Vst::Event sysexEvent (const uint8* data, uint32 size, int32 sampleOffset)
{
    Vst::Event event {};
    event.busIndex = 0;
    event.sampleOffset = sampleOffset;
    event.type = Vst::Event::kDataEvent;
    event.data.type = Vst::DataEvent::kMidiSysEx;
    event.data.size = size;
    event.data.bytes = data;
    return event;
}

std::string hex (const uint8* data, std::size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        text += i > 0 ? " " : "";
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

std::string describe (const std::vector<TestEngineLogEntry>& midi)
{
    std::string text;
    for (const auto& entry : midi)
        text += "{type " + std::to_string (entry.opcode) + ", delta " + std::to_string (entry.index) + ", size " +
                std::to_string (entry.size) + ": " +
                hex (entry.data, static_cast<std::size_t> (std::min<int32> (entry.size, 8))) + "} ";
    return text;
}

struct SysexCase
{
    const char* name;
    std::vector<uint8> hostData;
    bool nullPointer;
    uint32 nullSize;
    std::vector<uint8> engineGets; // empty: dropped
};

const std::vector<uint8> message = bytes ({ 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E });
const std::vector<uint8> framedMessage = bytes ({ 0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0xF7 });

// clang-format off
const SysexCase sysexCases[] = {
    // The valid messages: data without the framing bytes, as the VST3 interface defines it.
    {"Unframed",            message,                               false, 0,  framedMessage},
    {"OneDataByte",         bytes ({0x7E}),                        false, 0,  bytes ({0xF0, 0x7E, 0xF7})},
    {"TwoDataBytes",        bytes ({0x7E, 0x7F}),                  false, 0,  bytes ({0xF0, 0x7E, 0x7F, 0xF7})},
    // The same with framing bytes in the data, as many hosts send it.
    {"Framed",              framedMessage,                         false, 0,  framedMessage},
    {"OnlyF0",              bytes ({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E}), false, 0, framedMessage},
    {"OnlyF7",              bytes ({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0xF7}), false, 0, framedMessage},
    {"OneDataByteFramed",   bytes ({0xF0, 0x7E, 0xF7}),            false, 0,  bytes ({0xF0, 0x7E, 0xF7})},
    // Empty or without data: dropped.
    {"Empty",               {},                                    false, 0,  {}},
    {"EmptyFramed",         bytes ({0xF0, 0xF7}),                  false, 0,  {}},
    {"OnlyAStartByte",      bytes ({0xF0}),                        false, 0,  {}},
    {"OnlyAnEndByte",       bytes ({0xF7}),                        false, 0,  {}},
    {"NullWithASize",       {},                                    true,  16, {}},
    {"NullEmpty",           {},                                    true,  0,  {}},
};
// clang-format on

void PrintTo (const SysexCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventBlock : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (installed.failure.empty()) << installed.failure;
        ASSERT_EQ (installed.plugin().startProcessing (hostRate, hostBlock), kResultOk);
    }

    void TearDown() override
    {
        if (installed.instance != nullptr)
            installed.plugin().stopProcessing();
    }

    InstalledPlugin installed { "Korvathen" };
};

class Sysex : public EventBlock, public testing::WithParamInterface<SysexCase>
{
};
} // namespace

TEST_P (Sysex, ReachesTheEngineOnceFramedOnceOrIsDroppedWhenEmpty)
{
    const auto& sysex = GetParam();
    auto& instance = installed.plugin();

    // A long message beside it shows the framing too, beyond the bytes the engine's log keeps.
    std::vector<uint8> longMessage (300, 0x11);
    if (sysex.hostData.size() > 1 && sysex.hostData.front() == 0xF0)
        longMessage.front() = 0xF0;
    if (sysex.hostData.size() > 1 && sysex.hostData.back() == 0xF7)
        longMessage.back() = 0xF7;
    const auto longFramed = longMessage.front() == 0xF0;
    const auto longFramedSize =
        static_cast<int32> (longMessage.size()) + (longFramed ? 0 : 1) + (longMessage.back() == 0xF7 ? 0 : 1);

    vst3host::EventList events;
    auto first = sysex.nullPointer
                     ? sysexEvent (nullptr, sysex.nullSize, 10)
                     : sysexEvent (sysex.hostData.data(), static_cast<uint32> (sysex.hostData.size()), 10);
    events.addEvent (first);
    events.addNoteOn (20, notePitch, 0.8f);
    auto second = sysexEvent (longMessage.data(), static_cast<uint32> (longMessage.size()), 30);
    events.addEvent (second);

    const auto mark = installed.control->lastSequence();
    ASSERT_EQ (instance.process (hostBlock, &events), kResultOk);
    const auto midi = installed.engineLog (TestEngineLogMidiEvent, mark);
    SCOPED_TRACE (describe (midi));

    std::size_t next = 0;
    if (!sysex.engineGets.empty())
    {
        ASSERT_GT (midi.size(), next);
        const auto& entry = midi[next++];
        EXPECT_EQ (entry.opcode, Vst2::kVstSysExType);
        EXPECT_EQ (entry.index, 10);
        ASSERT_EQ (entry.size, static_cast<int32> (sysex.engineGets.size()));
        EXPECT_EQ (hex (entry.data, std::min<std::size_t> (8, sysex.engineGets.size())),
                   hex (sysex.engineGets.data(), std::min<std::size_t> (8, sysex.engineGets.size())));
    }
    ASSERT_GT (midi.size(), next);
    EXPECT_EQ (midi[next].opcode, Vst2::kVstMidiType);
    EXPECT_EQ (midi[next].index, 20);
    EXPECT_EQ (midi[next].data[0], 0x90);
    EXPECT_EQ (midi[next].data[1], notePitch);
    ++next;
    ASSERT_GT (midi.size(), next);
    EXPECT_EQ (midi[next].opcode, Vst2::kVstSysExType);
    EXPECT_EQ (midi[next].index, 30);
    EXPECT_EQ (midi[next].size, longFramedSize);
    EXPECT_EQ (midi[next].data[0], 0xF0);
    EXPECT_EQ (midi[next].data[1], 0x11);
    EXPECT_EQ (midi.size(), next + 1);
}

INSTANTIATE_TEST_SUITE_P (Cases, Sysex, testing::ValuesIn (sysexCases),
                          [] (const testing::TestParamInfo<SysexCase>& info) { return std::string (info.param.name); });

namespace
{
enum class Buffers
{
    host, ///< the host's output bus
    none  ///< no bus at all: numOutputs 0, outputs null (a parameter flush)
};

struct ZeroBlockCase
{
    const char* name;
    int32 numSamples;
    Buffers buffers;
    int32 noteOffset;
    int32 engineDelta;
};

// clang-format off
const ZeroBlockCase zeroBlockCases[] = {
    {"NoteInAFullBlock",          hostBlock, Buffers::host, 100, 100},
    {"NoteInAOneSampleBlock",     1,         Buffers::host, 0,   0},
    {"NoteInAZeroSampleBlock",    0,         Buffers::host, 0,   0},
    {"LateNoteInAZeroSampleBlock",0,         Buffers::host, 5,   0},
    {"NoteInAParameterFlush",     0,         Buffers::none, 0,   0},
};
// clang-format on

void PrintTo (const ZeroBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class ZeroSampleBlock : public EventBlock, public testing::WithParamInterface<ZeroBlockCase>
{
};
} // namespace

TEST_P (ZeroSampleBlock, EventsReachTheEngineWithTheBlockNeverBeforeIt)
{
    const auto& block = GetParam();
    auto& instance = installed.plugin();
    Vst::ParamID modulation = 0;
    ASSERT_TRUE (instance.midiControllerParameter (0, 1, modulation));

    vst3host::EventList events;
    events.addNoteOn (block.noteOffset, notePitch, 0.8f);
    vst3host::ParameterChanges changes;
    changes.addChange (modulation, block.noteOffset, 0.5);
    auto data = instance.blockData (block.numSamples, &events, &changes);
    if (block.buffers == Buffers::none)
    {
        data.numOutputs = 0;
        data.outputs = nullptr;
    }

    auto mark = installed.control->lastSequence();
    ASSERT_EQ (instance.processData (data), kResultTrue);
    const auto midi = installed.engineLog (TestEngineLogMidiEvent, mark);
    SCOPED_TRACE (describe (midi));
    ASSERT_EQ (midi.size(), 2u);
    for (const auto& entry : midi)
        EXPECT_EQ (entry.index, block.engineDelta);
    const auto note = std::find_if (midi.begin(), midi.end(), [] (const auto& entry) { return entry.data[0] == 0x90; });
    ASSERT_NE (note, midi.end());
    EXPECT_EQ (note->data[1], notePitch);
    const auto controller =
        std::find_if (midi.begin(), midi.end(), [] (const auto& entry) { return entry.data[0] == 0xB0; });
    ASSERT_NE (controller, midi.end());
    EXPECT_EQ (controller->data[1], 1);
    EXPECT_EQ (controller->data[2], 64);

    // The blocks after it are as always.
    mark = installed.control->lastSequence();
    events.clear();
    events.addNoteOn (7, notePitch + 2, 0.8f);
    ASSERT_EQ (instance.process (hostBlock, &events), kResultOk);
    const auto later = installed.engineLog (TestEngineLogMidiEvent, mark);
    ASSERT_EQ (later.size(), 1u) << describe (later);
    EXPECT_EQ (later[0].index, 7);
    EXPECT_EQ (later[0].data[1], notePitch + 2);
}

INSTANTIATE_TEST_SUITE_P (Cases, ZeroSampleBlock, testing::ValuesIn (zeroBlockCases),
                          [] (const testing::TestParamInfo<ZeroBlockCase>& info)
                          { return std::string (info.param.name); });

namespace
{
/** What reached the engine of a parameter's value: its setParameter calls, program changes, bypass
    switches and controller messages. */
std::vector<TestEngineLogEntry> valueTraffic (const InstalledPlugin& installed, uint64_t after)
{
    std::vector<TestEngineLogEntry> traffic = installed.engineLog (TestEngineLogSetParameter, after);
    for (const auto& entry : installed.engineLog (TestEngineLogDispatcher, after))
        if (entry.opcode == Vst2::effSetProgram || entry.opcode == Vst2::effSetBypass)
            traffic.push_back (entry);
    for (const auto& entry : installed.engineLog (TestEngineLogMidiEvent, after))
        if (entry.opcode == Vst2::kVstMidiType && (entry.data[0] & 0xF0) == 0xB0)
            traffic.push_back (entry);
    return traffic;
}

std::string describeTraffic (const std::vector<TestEngineLogEntry>& traffic)
{
    std::string text;
    for (const auto& entry : traffic)
        text += "{kind " + std::to_string (entry.kind) + ", opcode " + std::to_string (entry.opcode) + ", index " +
                std::to_string (entry.index) + ", value " + std::to_string (entry.value) + ", opt " +
                std::to_string (entry.opt) + "} ";
    return text;
}

struct NanCase
{
    const char* name;
    const char* title; // the parameter, by its title
    double before;     // its value before the NaN
};

// clang-format off
const NanCase blockNanCases[] = {
    {"EngineParameter",  "",             0.75},
    {"BypassOn",         "Bypass",       1.0},
    {"BypassOff",        "Bypass",       0.0},
    {"MidiController",   "MIDI CC 0|1",  0.5},
};
// A program change reaches the engine through the controller only (JUCE's component keeps the
// value of a block's program change to itself).
const NanCase controllerNanCases[] = {
    {"EngineParameter",  "",             0.75},
    {"BypassOn",         "Bypass",       1.0},
    {"BypassOff",        "Bypass",       0.0},
    {"Program",          "Program",      3.0 / 127.0},
    {"MidiController",   "MIDI CC 0|1",  0.5},
};
// clang-format on

void PrintTo (const NanCase& c, std::ostream* os)
{
    *os << c.name;
}

class NotANumber : public testing::TestWithParam<NanCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (installed.failure.empty()) << installed.failure;
        auto& instance = installed.plugin();
        std::string title = GetParam().title;
        if (title.empty())
        {
            Vst::ParameterInfo first {};
            ASSERT_EQ (instance.parameterInfo (0, first), kResultOk);
            id = first.id;
        }
        else
        {
            const auto index = instance.findParameter (title);
            ASSERT_GE (index, 0);
            Vst::ParameterInfo info {};
            ASSERT_EQ (instance.parameterInfo (index, info), kResultOk);
            id = info.id;
        }
    }

    void TearDown() override
    {
        if (installed.instance != nullptr)
            installed.plugin().stopProcessing();
    }

    /** Plays a note in a block and answers whether the host heard it. */
    bool noteHeard()
    {
        vst3host::EventList events;
        events.addNoteOn (0, notePitch, 0.8f);
        EXPECT_EQ (installed.plugin().process (hostBlock, &events), kResultOk);
        return installed.plugin().outputs().peak (0, hostBlock) > 0.0;
    }

    InstalledPlugin installed { "Korvathen" };
    Vst::ParamID id = 0;
};

class NotANumberThroughTheController : public NotANumber
{
};

class NotANumberInABlock : public NotANumber
{
};
} // namespace

TEST_P (NotANumberThroughTheController, LeavesTheParameterAsItWas)
{
    const auto& param = GetParam();
    auto& instance = installed.plugin();

    // Before any block, so that the controller hands its values to the processor at once.
    ASSERT_EQ (instance.setParamNormalized (id, param.before), kResultTrue);
    const auto before = instance.getParamNormalized (id);
    EXPECT_DOUBLE_EQ (before, param.before);
    instance.componentHandler().clear();

    const auto mark = installed.control->lastSequence();
    EXPECT_EQ (instance.setParamNormalized (id, notANumber), kInvalidArgument);
    EXPECT_EQ (instance.getParamNormalized (id), before);
    const auto traffic = valueTraffic (installed, mark);
    EXPECT_TRUE (traffic.empty()) << describeTraffic (traffic);
    for (const auto& call : instance.componentHandler().calls (vst3host::ComponentHandler::CallType::performEdit))
        EXPECT_FALSE (std::isnan (call.value)) << "performEdit of " << call.id;

    // Bypass still decides what the host hears.
    if (std::string (param.title) == "Bypass")
    {
        ASSERT_EQ (instance.startProcessing (hostRate, hostBlock), kResultOk);
        EXPECT_EQ (noteHeard(), param.before < 0.5);
    }
}

TEST_P (NotANumberInABlock, LeavesTheParameterAsItWasAndTheLastNumberIsTheValue)
{
    const auto& param = GetParam();
    auto& instance = installed.plugin();
    ASSERT_EQ (instance.startProcessing (hostRate, hostBlock), kResultOk);
    const auto isController = std::string (param.title).rfind ("MIDI CC", 0) == 0;

    // The valid value first: it reaches the engine (a controller's as a message).
    vst3host::ParameterChanges changes;
    changes.addChange (id, 0, param.before);
    auto mark = installed.control->lastSequence();
    ASSERT_EQ (instance.process (hostBlock, nullptr, &changes), kResultOk);
    const auto heardBefore = noteHeard();
    EXPECT_EQ (heardBefore, std::string (param.title) != "Bypass" || param.before < 0.5);
    if (std::string (param.title) != "Bypass" || param.before >= 0.5)
    {
        EXPECT_FALSE (valueTraffic (installed, mark).empty());
    }

    // A NaN alone, then a NaN after a valid point: the valid point is the block's value.
    changes.clear();
    changes.addChange (id, 0, notANumber);
    mark = installed.control->lastSequence();
    ASSERT_EQ (instance.process (hostBlock, nullptr, &changes), kResultOk);
    auto traffic = valueTraffic (installed, mark);
    EXPECT_TRUE (traffic.empty()) << describeTraffic (traffic);
    EXPECT_EQ (noteHeard(), heardBefore);

    if (std::string (param.title) == "Bypass")
        return;
    changes.clear();
    changes.addChange (id, 0, 0.25);
    changes.addChange (id, 100, notANumber);
    mark = installed.control->lastSequence();
    ASSERT_EQ (instance.process (hostBlock, nullptr, &changes), kResultOk);
    traffic = valueTraffic (installed, mark);
    ASSERT_EQ (traffic.size(), 1u) << describeTraffic (traffic);
    if (isController)
    {
        EXPECT_EQ (traffic[0].index, 0);
        EXPECT_EQ (traffic[0].data[1], 1);
        EXPECT_EQ (traffic[0].data[2], 32);
    }
    else
    {
        EXPECT_EQ (traffic[0].kind, TestEngineLogSetParameter);
        EXPECT_FLOAT_EQ (static_cast<float> (traffic[0].opt), 0.25f);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, NotANumberThroughTheController, testing::ValuesIn (controllerNanCases),
                          [] (const testing::TestParamInfo<NanCase>& info) { return std::string (info.param.name); });
INSTANTIATE_TEST_SUITE_P (Cases, NotANumberInABlock, testing::ValuesIn (blockNanCases),
                          [] (const testing::TestParamInfo<NanCase>& info) { return std::string (info.param.name); });
