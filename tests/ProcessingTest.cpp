// Processing as a host sees it, through the built module: activation, rendering in both sample
// sizes and the precision the engine is told, "Bypass", latency and tail, and what the engine learns
// of offline processing. The engine's own log, read through its test controls, shows what reached it.
#include "InstalledPlugin.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr double hostRate = 48000.0;
constexpr int32 hostBlock = 256;

/** Dispatcher calls of the plug-in's engine instance after a sequence, restricted to some opcodes. */
std::vector<TestEngineLogEntry> dispatcherCalls (const InstalledPlugin& installed, uint64_t after,
                                                 std::initializer_list<int> opcodes)
{
    auto entries = installed.engineLog (TestEngineLogDispatcher, after);
    entries.erase (std::remove_if (entries.begin(), entries.end(),
                                   [&] (const TestEngineLogEntry& entry) {
                                       return std::find (opcodes.begin(), opcodes.end(), entry.opcode) == opcodes.end();
                                   }),
                   entries.end());
    return entries;
}

/** The ID of the VST3 "Bypass" parameter that JUCE's wrapper adds. */
Vst::ParamID bypassParameterId (const vst3host::PluginInstance& instance)
{
    Vst::ParameterInfo info{};
    const auto index = instance.findParameter ("Bypass");
    EXPECT_GE (index, 0);
    EXPECT_EQ (instance.parameterInfo (index, info), kResultOk);
    EXPECT_NE (info.flags & Vst::ParameterInfo::kIsBypass, 0);
    return info.id;
}

/** An entry reduced to what the preparation tests compare: opcode and the argument that matters. */
struct Call
{
    int opcode;
    double argument;

    bool operator== (const Call& other) const { return opcode == other.opcode && argument == other.argument; }
};

void PrintTo (const Call& call, std::ostream* os)
{
    *os << "{opcode " << call.opcode << ", " << call.argument << "}";
}

std::vector<Call> preparationCalls (const InstalledPlugin& installed, uint64_t after)
{
    std::vector<Call> reduced;
    for (const auto& entry : dispatcherCalls (installed, after,
                                              {Vst2::effMainsChanged, Vst2::effSetSampleRate, Vst2::effSetBlockSize,
                                               Vst2::effStartProcess, Vst2::effStopProcess}))
        reduced.push_back (
            {entry.opcode, entry.opcode == Vst2::effSetSampleRate ? entry.opt : static_cast<double> (entry.value)});
    return reduced;
}

/** What JUCE's VST2 host does to an engine that it releases, then prepares at rate and block size. */
std::vector<Call> releasedThenPrepared (double rate, int block)
{
    return {{Vst2::effStopProcess, 0},      {Vst2::effMainsChanged, 0},
            {Vst2::effSetSampleRate, rate}, {Vst2::effSetBlockSize, static_cast<double> (block)},
            {Vst2::effMainsChanged, 1},     {Vst2::effStartProcess, 0}};
}

std::vector<Call> released()
{
    return {{Vst2::effStopProcess, 0}, {Vst2::effMainsChanged, 0}};
}
} // namespace

class Activation : public testing::TestWithParam<const char*>
{
};

TEST_P (Activation, PreparesTheEngineFromAReleasedStateAtEveryActivationAndOnlyThen)
{
    InstalledPlugin installed (GetParam());
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    // NOTE: JUCE 7.0.5's setupProcessing only records the set-up; the engine learns of it when the
    // host activates the component.
    auto mark = installed.control->lastSequence();
    ASSERT_EQ (instance.setupProcessing (hostRate, hostBlock), kResultOk);
    instance.activateAllBuses();
    EXPECT_EQ (preparationCalls (installed, mark), std::vector<Call>{});

    mark = installed.control->lastSequence();
    ASSERT_EQ (instance.setActive (true), kResultOk);
    EXPECT_EQ (preparationCalls (installed, mark), releasedThenPrepared (hostRate, hostBlock));

    mark = installed.control->lastSequence();
    ASSERT_EQ (instance.setActive (false), kResultOk);
    EXPECT_EQ (preparationCalls (installed, mark), released());

    // A new set-up reaches the engine at the next activation, again from a released state.
    mark = installed.control->lastSequence();
    ASSERT_EQ (instance.setupProcessing (96000.0, 1024), kResultOk);
    ASSERT_EQ (instance.setActive (true), kResultOk);
    EXPECT_EQ (preparationCalls (installed, mark), releasedThenPrepared (96000.0, 1024));
    instance.stopProcessing();
}

INSTANTIATE_TEST_SUITE_P (Products, Activation, testing::Values ("Korvathen", "Tolmar"));

struct RenderCase
{
    const char* product;
    int32 sampleSize;
    const char* name;
};

const RenderCase renderCases[] = {
    {"Korvathen", Vst::kSample32, "Korvathen32"},
    {"Korvathen", Vst::kSample64, "Korvathen64"},
    {"Tolmar", Vst::kSample32, "Tolmar32"},
    {"Solventrix", Vst::kSample64, "Solventrix64"},
};

void PrintTo (const RenderCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rendering : public testing::TestWithParam<RenderCase>
{
};

TEST_P (Rendering, ANoteInTheBlockSoundsFromItsOffsetInTheHostsBuffer)
{
    const auto& param = GetParam();
    InstalledPlugin installed (param.product);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();
    const bool doubles = param.sampleSize == Vst::kSample64;

    ASSERT_EQ (instance.processor()->canProcessSampleSize (param.sampleSize), kResultTrue);
    ASSERT_EQ (instance.startProcessing (hostRate, hostBlock, param.sampleSize), kResultOk);

    constexpr int32 noteOffset = 100;
    const auto mark = installed.control->lastSequence();
    vst3host::EventList events;
    events.addNoteOn (noteOffset, 60, 0.8f);
    ASSERT_EQ (instance.process (hostBlock, &events), kResultOk);

    const auto midi = installed.engineLog (TestEngineLogMidiEvent, mark);
    ASSERT_EQ (midi.size(), 1u);
    EXPECT_EQ (midi[0].index, noteOffset);
    EXPECT_EQ (midi[0].data[0], 0x90);
    EXPECT_EQ (midi[0].data[1], 60);

    const auto renders =
        installed.engineLog (doubles ? TestEngineLogProcessDoubleReplacing : TestEngineLogProcessReplacing, mark);
    ASSERT_EQ (renders.size(), 1u);
    EXPECT_EQ (renders[0].index, hostBlock);
    EXPECT_TRUE (
        installed.engineLog (doubles ? TestEngineLogProcessReplacing : TestEngineLogProcessDoubleReplacing, mark)
            .empty());

    // The oscillator starts at phase 0, so the first sample that is not 0 follows the note's offset.
    auto& outputs = instance.outputs();
    ASSERT_EQ (outputs.isDoublePrecision(), doubles);
    ASSERT_EQ (outputs.busCount(), 1);
    ASSERT_EQ (outputs.channelCount (0), 2);
    for (int32 channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE ("channel " + std::to_string (channel));
        int32 firstSound = -1;
        for (int32 i = 0; i < hostBlock && firstSound < 0; ++i)
            if (outputs.sample (0, channel, i) != 0.0)
                firstSound = i;
        EXPECT_EQ (firstSound, noteOffset + 1);
    }
    // What the engine rendered is what the host got.
    EXPECT_GT (renders[0].opt, 0.0);
    EXPECT_NEAR (outputs.peak (0, hostBlock), renders[0].opt, doubles ? 1e-12 : 1e-6);
    instance.stopProcessing();
}

INSTANTIATE_TEST_SUITE_P (Cases, Rendering, testing::ValuesIn (renderCases),
                          [] (const testing::TestParamInfo<RenderCase>& info)
                          { return std::string (info.param.name); });

TEST (Rendering, DoublePrecisionIsRefusedWhenTheEngineHasNone)
{
    // Tolmar's engine cannot replace in double precision.
    InstalledPlugin installed ("Tolmar");
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    EXPECT_EQ (instance.processor()->canProcessSampleSize (Vst::kSample64), kResultFalse);
    EXPECT_NE (instance.setupProcessing (hostRate, hostBlock, Vst::kSample64), kResultOk);
    EXPECT_EQ (instance.processor()->canProcessSampleSize (Vst::kSample32), kResultTrue);
}

namespace
{
/** What the engine was told of its sample precision and how it was then called, in order:
    "told 32", "told 64", "float block", "double block". */
std::vector<std::string> precisionsAndRenders (const InstalledPlugin& installed, uint64_t after)
{
    std::vector<std::string> steps;
    for (const auto& entry : installed.control->log (installed.engineSerial, after))
    {
        if (entry.kind == TestEngineLogDispatcher && entry.opcode == Vst2::effSetProcessPrecision)
            steps.push_back (entry.value == Vst2::kVstProcessPrecision64   ? "told 64"
                             : entry.value == Vst2::kVstProcessPrecision32 ? "told 32"
                                                                           : "told " + std::to_string (entry.value));
        else if (entry.kind == TestEngineLogProcessReplacing)
            steps.push_back ("float block");
        else if (entry.kind == TestEngineLogProcessDoubleReplacing)
            steps.push_back ("double block");
    }
    return steps;
}

/** Sets processing up in one sample size, plays a note for one block and stops again. */
void playOneBlock (vst3host::PluginInstance& instance, int32 sampleSize)
{
    ASSERT_EQ (instance.startProcessing (hostRate, hostBlock, sampleSize), kResultOk);
    vst3host::EventList events;
    events.addNoteOn (0, 60, 0.8f);
    ASSERT_EQ (instance.process (hostBlock, &events), kResultOk);
    EXPECT_GT (instance.outputs().peak (0, hostBlock), 0.0);
    instance.stopProcessing();
}
} // namespace

TEST (Precision, TheEngineIsToldTheSampleSizeOfTheHostBeforeItIsCalledWithIt)
{
    InstalledPlugin installed ("Korvathen");
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    auto mark = installed.control->lastSequence();
    playOneBlock (instance, Vst::kSample64);
    EXPECT_EQ (precisionsAndRenders (installed, mark), (std::vector<std::string> { "told 64", "double block" }));

    // Back to 32-bit samples, the engine is told so at the next activation.
    mark = installed.control->lastSequence();
    playOneBlock (instance, Vst::kSample32);
    EXPECT_EQ (precisionsAndRenders (installed, mark), (std::vector<std::string> { "told 32", "float block" }));

    mark = installed.control->lastSequence();
    playOneBlock (instance, Vst::kSample64);
    EXPECT_EQ (precisionsAndRenders (installed, mark), (std::vector<std::string> { "told 64", "double block" }));
}

TEST (Precision, AnEngineWithoutDoublePrecisionIsNeverToldOf64Bit)
{
    // Tolmar's engine cannot replace in double precision, so a host's 64-bit set-up is refused.
    InstalledPlugin installed ("Tolmar");
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    const auto mark = installed.control->lastSequence();
    EXPECT_NE (instance.startProcessing (hostRate, hostBlock, Vst::kSample64), kResultOk);
    instance.stopProcessing();
    playOneBlock (instance, Vst::kSample32);

    const auto steps = precisionsAndRenders (installed, mark);
    EXPECT_EQ (std::count (steps.begin(), steps.end(), "told 64"), 0);
    EXPECT_EQ (std::count (steps.begin(), steps.end(), "double block"), 0);
    ASSERT_FALSE (steps.empty());
    EXPECT_EQ (steps.back(), "float block");
}

struct BypassCase
{
    const char* product;
    double value;
    bool bypassed;
    const char* name;
};

// Korvathen's engine answers "bypass", so JUCE's VST2 host bypasses it with effSetBypass and still
// runs it; Pellam's does not, so it plays the block and its MIDI as usual and the host hears silence.
const BypassCase bypassCases[] = {
    {"Korvathen", 0.0, false, "Korvathen_0"},  {"Korvathen", 0.49, false, "Korvathen_0_49"},
    {"Korvathen", 0.5, true, "Korvathen_0_5"}, {"Korvathen", 1.0, true, "Korvathen_1"},
    {"Pellam", 0.49, false, "Pellam_0_49"},    {"Pellam", 0.5, true, "Pellam_0_5"},
};

void PrintTo (const BypassCase& c, std::ostream* os)
{
    *os << c.name;
}

class Bypass : public testing::TestWithParam<BypassCase>
{
};

TEST_P (Bypass, FromHalfUpTheEnginesBypassedPathGetsTheBlockBelowItTheNormalOne)
{
    const auto& param = GetParam();
    InstalledPlugin installed (param.product);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();
    const auto bypassId = bypassParameterId (instance);
    const bool engineBypasses = std::string (param.product) == "Korvathen";

    ASSERT_EQ (instance.startProcessing (hostRate, hostBlock), kResultOk);

    auto mark = installed.control->lastSequence();
    vst3host::EventList events;
    events.addNoteOn (0, 64, 0.8f);
    vst3host::ParameterChanges changes;
    changes.addChange (bypassId, 0, param.value);
    ASSERT_EQ (instance.process (hostBlock, &events, &changes), kResultOk);
    const double hostPeak = instance.outputs().peak (0, hostBlock);

    const auto bypassCalls = dispatcherCalls (installed, mark, {Vst2::effSetBypass});
    const auto renders = installed.engineLog (TestEngineLogProcessReplacing, mark);
    if (!param.bypassed)
    {
        EXPECT_TRUE (bypassCalls.empty());
        ASSERT_EQ (renders.size(), 1u);
        EXPECT_GT (renders[0].opt, 0.0);
        EXPECT_GT (hostPeak, 0.0);
        instance.stopProcessing();
        return;
    }

    EXPECT_EQ (hostPeak, 0.0);
    ASSERT_EQ (renders.size(), 1u);
    EXPECT_EQ (installed.engineLog (TestEngineLogMidiEvent, mark).size(), 1u) << "the block's note-on";
    if (engineBypasses)
    {
        ASSERT_EQ (bypassCalls.size(), 1u);
        EXPECT_EQ (bypassCalls[0].value, 1);
        EXPECT_EQ (renders[0].opt, 0.0);
    }
    else
    {
        EXPECT_TRUE (bypassCalls.empty());
        EXPECT_GT (renders[0].opt, 0.0) << "the engine played; only the host does not hear it";
    }

    // Back below half, the engine plays again.
    mark = installed.control->lastSequence();
    events.clear();
    events.addNoteOn (0, 67, 0.8f);
    changes.clear();
    changes.addChange (bypassId, 0, 0.0);
    ASSERT_EQ (instance.process (hostBlock, &events, &changes), kResultOk);
    EXPECT_GT (instance.outputs().peak (0, hostBlock), 0.0);
    const auto bypassOff = dispatcherCalls (installed, mark, {Vst2::effSetBypass});
    if (engineBypasses)
    {
        ASSERT_EQ (bypassOff.size(), 1u);
        EXPECT_EQ (bypassOff[0].value, 0);
    }
    else
    {
        EXPECT_TRUE (bypassOff.empty());
    }
    instance.stopProcessing();
}

INSTANTIATE_TEST_SUITE_P (Cases, Bypass, testing::ValuesIn (bypassCases),
                          [] (const testing::TestParamInfo<BypassCase>& info)
                          { return std::string (info.param.name); });

namespace
{
constexpr int bypassOnBlock = 1;
constexpr int bypassOffBlock = 10;
// 200 blocks after the bypass: 1.07 s at 48000 Hz, well past the 0.3 s a released note takes to end.
constexpr int blocksAfterBypass = 200;
constexpr int16 bypassedNote = 64;

struct BypassedNoteCase
{
    const char* product;
    int noteOffBlock; ///< -1: the note is held to the end
    const char* name;
};

// Korvathen's engine answers "bypass" (JUCE's VST2 host bypasses it with effSetBypass and keeps
// running it); Pellam's does not.
const BypassedNoteCase bypassedNoteCases[] = {
    { "Korvathen", bypassOnBlock, "Korvathen_NoteOffInTheBlockThatBypasses" },
    { "Korvathen", 4, "Korvathen_NoteOffInALaterBypassedBlock" },
    { "Korvathen", -1, "Korvathen_NoteHeldThroughTheBypass" },
    { "Pellam", bypassOnBlock, "Pellam_NoteOffInTheBlockThatBypasses" },
    { "Pellam", 4, "Pellam_NoteOffInALaterBypassedBlock" },
    { "Pellam", -1, "Pellam_NoteHeldThroughTheBypass" },
};

void PrintTo (const BypassedNoteCase& c, std::ostream* os)
{
    *os << c.name;
}

class BypassedNotes : public testing::TestWithParam<BypassedNoteCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (installed.failure.empty()) << installed.failure;
        bypassId = bypassParameterId (installed.plugin());
    }

    /** Plays the row's note from block 0, with "Bypass" on from bypassOnBlock to bypassOffBlock when
        bypassing; answers the host's peak of every block. */
    std::vector<double> play (bool bypassing)
    {
        auto& instance = installed.plugin();
        std::vector<double> peaks;
        EXPECT_EQ (instance.startProcessing (hostRate, hostBlock), kResultOk);

        for (int block = 0; block < bypassOffBlock + blocksAfterBypass; ++block)
        {
            if (block == bypassOnBlock)
                bypassStart = installed.control->lastSequence();
            if (block == bypassOffBlock)
                bypassEnd = installed.control->lastSequence();

            vst3host::EventList events;
            if (block == 0)
                events.addNoteOn (0, bypassedNote, 0.8f);
            if (block == GetParam().noteOffBlock)
                events.addNoteOff (0, bypassedNote);
            vst3host::ParameterChanges changes;
            if (bypassing && block == bypassOnBlock)
                changes.addChange (bypassId, 0, 1.0);
            if (bypassing && block == bypassOffBlock)
                changes.addChange (bypassId, 0, 0.0);

            EXPECT_EQ (instance.process (hostBlock, &events, &changes), kResultOk);
            peaks.push_back (instance.outputs().peak (0, hostBlock));
        }

        // Switching off and on again starts the next run with the engine's voices silent.
        instance.stopProcessing();
        return peaks;
    }

    InstalledPlugin installed { GetParam().product };
    Vst::ParamID bypassId = 0;
    uint64_t bypassStart = 0;
    uint64_t bypassEnd = 0;
};
} // namespace

TEST_P (BypassedNotes, EndOrGoOnAfterTheBypassAsTheyWouldWithoutIt)
{
    const auto& row = GetParam();
    const auto unbypassed = play (false);
    const auto bypassed = play (true);
    ASSERT_EQ (bypassed.size(), unbypassed.size());

    for (int block = bypassOnBlock; block < bypassOffBlock; ++block)
        EXPECT_EQ (bypassed[(size_t) block], 0.0) << "the host heard bypassed block " << block;

    // The engine heard the note-off the host sent while bypassed.
    if (row.noteOffBlock >= 0)
    {
        const auto midi = installed.engineLog (TestEngineLogMidiEvent, bypassStart);
        const bool heardNoteOff = std::any_of (
            midi.begin(), midi.end(),
            [this] (const TestEngineLogEntry& entry)
            {
                return entry.sequence <= bypassEnd && entry.data[1] == bypassedNote &&
                       ((entry.data[0] & 0xf0) == 0x80 || ((entry.data[0] & 0xf0) == 0x90 && entry.data[2] == 0));
            });
        EXPECT_TRUE (heardNoteOff) << "the engine never heard the note-off";
    }

    // From the block that ends the bypass on, the host hears what it would have heard without one.
    for (int block = bypassOffBlock; block < (int) bypassed.size(); ++block)
    {
        ASSERT_NEAR (bypassed[(size_t) block], unbypassed[(size_t) block], 1e-6)
            << "block " << block << " (" << block - bypassOffBlock << " after the bypass)";
    }

    if (row.noteOffBlock >= 0)
        EXPECT_EQ (bypassed.back(), 0.0) << "a note released while bypassed still sounds";
    else
        EXPECT_GT (bypassed.back(), 0.05) << "a note held through the bypass no longer sounds";
}

INSTANTIATE_TEST_SUITE_P (Cases, BypassedNotes, testing::ValuesIn (bypassedNoteCases),
                          [] (const testing::TestParamInfo<BypassedNoteCase>& info)
                          { return std::string (info.param.name); });

struct DelayCase
{
    const char* product;
    uint32 tailSamples;
};

// Solventrix's engine reports 256 samples of latency and a tail of 44100 samples; Korvathen's neither.
const DelayCase delayCases[] = {
    {"Solventrix", 44100},
    {"Korvathen", Vst::kNoTail},
};

void PrintTo (const DelayCase& c, std::ostream* os)
{
    *os << c.product;
}

class Delays : public testing::TestWithParam<DelayCase>
{
};

TEST_P (Delays, LatencyIsAlwaysZeroAndTheTailIsTheEngines)
{
    InstalledPlugin installed (GetParam().product);
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    ASSERT_EQ (instance.startProcessing (hostRate, hostBlock), kResultOk);
    EXPECT_EQ (instance.processor()->getLatencySamples(), 0u);
    EXPECT_EQ (instance.processor()->getTailSamples(), GetParam().tailSamples);
    instance.stopProcessing();
}

INSTANTIATE_TEST_SUITE_P (Products, Delays, testing::ValuesIn (delayCases),
                          [] (const testing::TestParamInfo<DelayCase>& info)
                          { return std::string (info.param.product); });

TEST (OfflineProcessing, TheEngineIsNotToldOfIt)
{
    InstalledPlugin installed ("Korvathen");
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;
    auto& instance = installed.plugin();

    ASSERT_EQ (instance.startProcessing (hostRate, hostBlock, Vst::kSample32, Vst::kOffline), kResultOk);
    vst3host::EventList events;
    events.addNoteOn (0, 60, 0.8f);
    ASSERT_EQ (instance.process (hostBlock, &events), kResultOk);
    EXPECT_GT (instance.outputs().peak (0, hostBlock), 0.0);

    // The non-realtime flag stays on the processor: the engine instance answers as in realtime.
    const auto level =
        installed.control->api().callHost (installed.engineEffect, Vst2::audioMasterGetCurrentProcessLevel, 0, 0, 0.0f);
    EXPECT_EQ (level, 0);
    EXPECT_NE (level, Vst2::kVstProcessLevelOffline);
    instance.stopProcessing();
}
