// JUCE's VST2 hosting, compiled with our VST2 header, against the real test engines: what a scan
// reports, the sound of a note, and the files it must refuse. A header that is off in a layout or a
// number shows up here as a wrong name or count, silence, or a crash.
#include "EngineControl.h"
#include "EngineLoader.h"
#include "TestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
/** A VST2 unique ID from its four characters, first character in the highest byte. */
constexpr int fourCharId (const char (&code)[5])
{
    return (int)(((unsigned)(unsigned char)code[0] << 24) | ((unsigned)(unsigned char)code[1] << 16) |
                 ((unsigned)(unsigned char)code[2] << 8) | (unsigned)(unsigned char)code[3]);
}

std::string withoutExtension (const std::string& fileName)
{
    return fileName.substr (0, fileName.rfind ('.'));
}

//==============================================================================
struct ScanCase
{
    const char* fileName;
    const char* productName; // effGetProductString: what the instance calls itself
    const char* effectName;  // effGetEffectName: the description's descriptive name
    int uniqueId;
    int numParameters;
    int numPrograms;
    const char* firstProgramName;
    bool doublePrecision;
};

void PrintTo (const ScanCase& scanCase, std::ostream* out)
{
    *out << scanCase.fileName;
}

const ScanCase scanCases[]{
    {"KorvathenX64.dll", "Korvathen", "Korvathen", fourCharId ("OKv2"), 1224, 128, "Korvathen 001", true},
    {"PellamX64.dll", "Pellam", "Pellam", fourCharId ("OPlm"), 100, 1, "Pellam 001", true},
    {"BrevolaX64.dll", "Brevola", "Brevola X", fourCharId ("OBrv"), 100, 128, "Brevola 001", true},
    {"TolmarX64.dll", "Tolmar", "Tolmar", fourCharId ("OTlm"), 0, 16, "Tolmar 001", false},
    {"QuendorX64.dll", "Quendor", "Quendor", fourCharId ("OQnd"), 32, 8, "Quendor 001", true},
    {"SolventrixX64.dll", "Solventrix", "Solventrix", fourCharId ("OSlv"), 64, 32, "Solventrix 001", true},
    {"MirrowfaneX64.dll", "Mirrowfane", "Mirrowfane", fourCharId ("OMrw"), 48, 16, "Mirrowfane 001", true},
};

class EngineScan : public testing::TestWithParam<ScanCase>
{
};

TEST_P (EngineScan, DescribesAndInstantiatesTheEngineAsConfigured)
{
    const auto& expected = GetParam();
    EngineControl control (testenv::enginePath (expected.fileName));
    ASSERT_TRUE (control.isAvailable());

    const auto descriptions = describeTestEngine (expected.fileName);
    ASSERT_EQ (descriptions.size(), 1);
    const auto& description = *descriptions.getFirst();

    // JUCE names a VST2 description after its file; the effect name becomes the descriptive name.
    EXPECT_EQ (description.name, juce::String (withoutExtension (expected.fileName)));
    EXPECT_EQ (description.descriptiveName, expected.effectName);
    EXPECT_EQ (description.manufacturerName, "Orvex");
    EXPECT_EQ (description.pluginFormatName, "VST");
    EXPECT_EQ (description.uniqueId, expected.uniqueId);
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);

    // Describing opened the engine once and closed it again.
    EXPECT_EQ (control.instanceCount(), 0);

    juce::String error;
    auto instance = createEngineInstance (description, 44100.0, 512, &error);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_EQ (control.instanceCount(), 1);

    EXPECT_EQ (instance->getName(), expected.productName);
    EXPECT_EQ (instance->getParameters().size(), expected.numParameters);
    EXPECT_EQ (instance->getNumPrograms(), expected.numPrograms);
    EXPECT_EQ (instance->getProgramName (0), expected.firstProgramName);
    EXPECT_EQ (instance->supportsDoublePrecisionProcessing(), expected.doublePrecision);
    EXPECT_TRUE (instance->acceptsMidi());

    instance.reset();
    EXPECT_EQ (control.instanceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (TestEngines, EngineScan, testing::ValuesIn (scanCases),
                          [] (const testing::TestParamInfo<ScanCase>& info)
                          { return withoutExtension (info.param.fileName); });

//==============================================================================
struct RenderCase
{
    const char* fileName;
    bool doublePrecision;
};

void PrintTo (const RenderCase& renderCase, std::ostream* out)
{
    *out << renderCase.fileName << (renderCase.doublePrecision ? " double" : " float");
}

constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;
constexpr int noteOnOffset = 100;

/** The louder channel's peak in samples [start, start + count) of the block. */
template <typename Sample> Sample peakOf (const juce::AudioBuffer<Sample>& buffer, int start, int count)
{
    return juce::jmax (buffer.getMagnitude (0, start, count), buffer.getMagnitude (1, start, count));
}

/** Peaks of one played note: of the block before it, of the note-on block before and from the
    note's offset, of the last of ten held blocks, of the note-off block, and of each block of about
    a second after it. */
template <typename Sample> struct NoteRun
{
    Sample beforeNote = 0, beforeOffset = 0, fromOffset = 0, lastHeld = 0, firstReleased = 0;
    juce::Array<Sample> afterRelease;
};

/** Plays one note through a prepared engine instance, in blocks of blockSize. */
template <typename Sample> NoteRun<Sample> playNote (juce::AudioPluginInstance& engine)
{
    NoteRun<Sample> run;
    juce::AudioBuffer<Sample> buffer (2, blockSize);
    juce::MidiBuffer midi;

    auto render = [&]
    {
        // A constant left in the buffer shows up when the engine adds to it instead of replacing it.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (channel), (Sample)0.25, blockSize);

        engine.processBlock (buffer, midi);
        midi.clear();
    };

    render();
    run.beforeNote = peakOf (buffer, 0, blockSize);

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8)100), noteOnOffset);
    render();
    run.beforeOffset = peakOf (buffer, 0, noteOnOffset);
    run.fromOffset = peakOf (buffer, noteOnOffset, blockSize - noteOnOffset);

    for (int block = 0; block < 10; ++block)
        render();
    run.lastHeld = peakOf (buffer, 0, blockSize);

    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
    render();
    run.firstReleased = peakOf (buffer, 0, blockSize);

    for (int block = 0; block < (int)sampleRate / blockSize; ++block)
    {
        render();
        run.afterRelease.add (peakOf (buffer, 0, blockSize));
    }

    return run;
}

class EngineRendering : public testing::TestWithParam<RenderCase>
{
};

TEST_P (EngineRendering, NoteOnSoundsAndNoteOffDecaysToSilence)
{
    const auto& param = GetParam();
    EngineControl control (testenv::enginePath (param.fileName));
    ASSERT_TRUE (control.isAvailable());

    auto engine = loadTestEngine (param.fileName);
    ASSERT_NE (engine, nullptr);
    ASSERT_TRUE (!param.doublePrecision || engine->supportsDoublePrecisionProcessing());
    const int serial = control.serialOf (*engine);

    engine->setProcessingPrecision (param.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                          : juce::AudioProcessor::singlePrecision);
    engine->prepareToPlay (sampleRate, blockSize);
    const auto start = control.lastSequence();

    auto check = [] (const auto& run)
    {
        EXPECT_EQ (run.beforeNote, 0) << "no note, no sound (and the host's buffer is overwritten)";
        EXPECT_EQ (run.beforeOffset, 0) << "the note starts at its offset in the block";
        EXPECT_GT (run.fromOffset, 0.01);
        EXPECT_GT (run.lastHeld, 0.01) << "a held note keeps sounding";
        EXPECT_GT (run.firstReleased, 0.0) << "a note-off decays rather than cuts";
        ASSERT_GE (run.afterRelease.size(), 3);
        EXPECT_EQ (run.afterRelease.getLast(), 0) << "the decay ends in exact silence";
    };

    if (param.doublePrecision)
        check (playNote<double> (*engine));
    else
        check (playNote<float> (*engine));

    engine->releaseResources();

    // The engine saw the note at its offset and rendered every block in the asked-for precision.
    const int usedKind = param.doublePrecision ? TestEngineLogProcessDoubleReplacing : TestEngineLogProcessReplacing;
    const int otherKind = param.doublePrecision ? TestEngineLogProcessReplacing : TestEngineLogProcessDoubleReplacing;
    const auto processCalls = control.entriesOfKind (serial, usedKind, start);
    EXPECT_EQ (processCalls.size(), 13u + (size_t)((int)sampleRate / blockSize));
    for (const auto& call : processCalls)
        EXPECT_EQ (call.index, blockSize);
    EXPECT_TRUE (control.entriesOfKind (serial, otherKind, start).empty());
    EXPECT_TRUE (control.entriesOfKind (serial, TestEngineLogProcessAccumulating, start).empty());

    const auto events = control.entriesOfKind (serial, TestEngineLogMidiEvent, start);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].index, noteOnOffset);
    EXPECT_EQ (events[0].data[0], 0x90);
    EXPECT_EQ (events[0].data[1], 60);
    EXPECT_EQ (events[0].data[2], 100);
    EXPECT_EQ (events[1].index, 0);
    EXPECT_EQ (events[1].data[0], 0x80);
    EXPECT_EQ (events[1].data[1], 60);
}

const RenderCase renderCases[]{
    {"KorvathenX64.dll", false},  {"KorvathenX64.dll", true},  {"PellamX64.dll", false},
    {"PellamX64.dll", true},      {"BrevolaX64.dll", false},   {"BrevolaX64.dll", true},
    {"TolmarX64.dll", false},     {"QuendorX64.dll", false},   {"QuendorX64.dll", true},
    {"SolventrixX64.dll", false}, {"SolventrixX64.dll", true}, {"MirrowfaneX64.dll", false},
    {"MirrowfaneX64.dll", true},
};

INSTANTIATE_TEST_SUITE_P (TestEngines, EngineRendering, testing::ValuesIn (renderCases),
                          [] (const testing::TestParamInfo<RenderCase>& info) {
                              return withoutExtension (info.param.fileName) +
                                     (info.param.doublePrecision ? "_double" : "_float");
                          });

//==============================================================================
class RefusedFile : public testing::TestWithParam<const char*>
{
};

TEST_P (RefusedFile, YieldsNoDescriptionAndNoInstance)
{
    const std::string path = testenv::enginePath (GetParam());
    ASSERT_TRUE (juce::File (path).existsAsFile());

    EXPECT_EQ (describeEngineFile (path).size(), 0);

    // Also when asked to instantiate it directly, as from a stale plug-in list.
    juce::PluginDescription description;
    description.fileOrIdentifier = path;
    description.pluginFormatName = "VST";
    juce::String error;
    EXPECT_EQ (createEngineInstance (description, 44100.0, 512, &error), nullptr);
    EXPECT_FALSE (error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Fixtures, RefusedFile,
                          testing::Values ("NotAPluginX64.dll", "NullEffectX64.dll", "NotADll.dll"),
                          [] (const testing::TestParamInfo<const char*>& info)
                          { return withoutExtension (info.param); });

//==============================================================================
TEST (ShellLibrary, YieldsADescriptionPerInstrument)
{
    EngineControl control (testenv::enginePath ("ShellX64.dll"));
    ASSERT_TRUE (control.isAvailable());

    const struct
    {
        const char* name;
        int uniqueId;
        int numParameters;
        int numPrograms;
    } instruments[]{
        {"Shell Alpha", fourCharId ("OShA"), 8, 4},
        {"Shell Beta", fourCharId ("OShB"), 12, 2},
    };

    const auto descriptions = describeTestEngine ("ShellX64.dll");
    ASSERT_EQ (descriptions.size(), 2);

    for (int i = 0; i < 2; ++i)
    {
        const auto& expected = instruments[i];
        const auto& description = *descriptions[i];
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (description.name, expected.name);
        EXPECT_EQ (description.uniqueId, expected.uniqueId);
        EXPECT_TRUE (description.hasSharedContainer);
        EXPECT_TRUE (description.isInstrument);

        // Each description makes its own instrument, not the shell.
        auto instance = createEngineInstance (description);
        ASSERT_NE (instance, nullptr);
        EXPECT_EQ (instance->getName(), expected.name);
        EXPECT_EQ (instance->getParameters().size(), expected.numParameters);
        EXPECT_EQ (instance->getNumPrograms(), expected.numPrograms);
    }
}
} // namespace
