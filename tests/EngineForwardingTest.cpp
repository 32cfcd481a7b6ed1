// WrapperProcessor around a real test engine hosted by JUCE's VST2 format: what a host asks of the
// processor is what the engine answers, by the same index, and what the host sets reaches the engine
// (its own log shows it).
#include "EngineControl.h"
#include "Vst2Interface.h"
#include "WrappedTestEngine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace
{
// Test names in GoogleTest may hold only letters, digits and underscores, so the extension is cut
// at the last dot and other characters are replaced: "PellamX64.dll" becomes "PellamX64". A name
// without a dot is kept whole, because rfind then gives npos and substr takes everything.
std::string testNameOf (std::string fileName)
{
    fileName = fileName.substr (0, fileName.rfind ('.'));

    // The cast to unsigned char matters: isalnum is undefined for negative values, which a plain
    // char can hold.
    for (auto& c : fileName)
        if (!std::isalnum ((unsigned char)c))
            c = '_';

    return fileName;
}

/** A rig whose engine and test controls must be there for the test to make sense. */
#define ASSERT_READY(rig) ASSERT_TRUE ((rig).isReady()) << "engine could not be loaded or has no test controls"

//==============================================================================
struct ParameterCase
{
    const char* fileName;
    int index;
    const char* name;
    const char* label;
    bool automatable;
    float value;       // set through the processor before the texts are read
    // Compared twice: with what the processor returns and with the text the engine logged for the
    // same request.
    const char* text;  // the engine's display of value
    const char* text4; // getParameterText (index, 4)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParameterCase. Without it a failing case would be printed as raw bytes.
void PrintTo (const ParameterCase& c, std::ostream* out)
{
    *out << c.fileName << " #" << c.index;
}

// Rows are filled by position. The last column is the display text cut to four characters, so
// "-60.0" gives "-60." and "20000" gives "2000", while a shorter text such as "632" stays as it
// is.
const ParameterCase parameterCases[]{
    {"PellamX64.dll", 0, "Volume 1", "dB", true, 0.0f, "-60.0", "-60."},
    {"PellamX64.dll", 11, "Cutoff 2", "Hz", true, 1.0f, "20000", "2000"},
    {"PellamX64.dll", 23, "Attack 3", "ms", true, 1.0f, "5000", "5000"},
    {"PellamX64.dll", 35, "Switch 4", "", true, 1.0f, "On", "On"},
    {"PellamX64.dll", 46, "Wave 5", "", true, 0.5f, "Saw", "Saw"},
    {"PellamX64.dll", 99, "Tune 10", "%", false, 0.25f, "25.0", "25.0"},
    {"KorvathenX64.dll", 0, "Master Volume", "dB", true, 1.0f, "6.0", "6.0"},
    {"KorvathenX64.dll", 3, "Polyphony", "%", false, 0.5f, "50.0", "50.0"},
    {"KorvathenX64.dll", 24, "L1 Osc A 01", "%", true, 0.123f, "12.3", "12.3"},
    {"KorvathenX64.dll", 325, "L2 Osc A 02", "Hz", true, 0.5f, "632", "632"},
    {"KorvathenX64.dll", 1223, "L4 FX 25", "", true, 0.0f, "Off", "Off"},
};

// Empty on purpose: it only ties the parameter type to the TEST_P below. Each case builds its own
// rig, so no engine state passes from one case to the next.
class ForwardedParameter : public testing::TestWithParam<ParameterCase>
{
};

// Checks the fixed facts of a parameter first, then sets a value and reads it back as a number and
// as text, and last looks in the engine's log to see where the text came from.
TEST_P (ForwardedParameter, AnswersAsTheEngineDoes)
{
    const auto& expected = GetParam();
    WrappedTestEngine rig (expected.fileName);
    // Has to come before the processor is dereferenced: a failed ASSERT returns from the test body
    // at once.
    ASSERT_READY (rig);
    auto& processor = *rig.processor;
    const int i = expected.index;

    // Names pass through whole whatever the maximum length: without a parameter description file
    // JUCE has no shorter names to choose from, and nothing here shortens them.
    EXPECT_EQ (processor.getParameterName (i), expected.name);
    EXPECT_EQ (processor.getParameterName (i, 128), expected.name);
    EXPECT_EQ (processor.getParameterName (i, 4), expected.name);
    EXPECT_EQ (processor.getParameterLabel (i), expected.label);
    EXPECT_EQ (processor.isParameterAutomatable (i), expected.automatable);
    EXPECT_EQ (processor.getParameterID (i), juce::String (i));
    EXPECT_EQ (processor.getParameterNumSteps (i), juce::AudioProcessor::getDefaultNumParameterSteps());
    EXPECT_FALSE (processor.isParameterOrientationInverted (i));
    EXPECT_FALSE (processor.isMetaParameter (i));

    // JUCE records a default only from a parameter description file, which the engines have none of.
    EXPECT_EQ (processor.getParameterDefaultValue (i), 0.0f);

    // Taken before the value is set, so the log query further down sees only what this test causes
    // from here on.
    const auto before = rig.control.lastSequence();
    processor.setParameter (i, expected.value);
    // Exact float equality is meant: the value must come back unchanged, without rounding to
    // steps.
    EXPECT_EQ (processor.getParameter (i), expected.value);
    EXPECT_EQ (processor.getParameterText (i), expected.text);
    EXPECT_EQ (processor.getParameterText (i, 4), expected.text4);

    // The texts come from the engine at the moment they are asked for, not from a copy.
    const auto displays = rig.control.dispatcherCalls (rig.serial, Vst2::effGetParamDisplay, before);
    // One request for each of the two getParameterText calls above, so the shortened text is also
    // fetched from the engine. It is an ASSERT because the first entry is read next.
    ASSERT_EQ (displays.size(), 2u);
    EXPECT_EQ (displays[0].index, i);
    EXPECT_STREQ (displays[0].text, expected.text);
}

INSTANTIATE_TEST_SUITE_P (TestEngines, ForwardedParameter, testing::ValuesIn (parameterCases),
                          [] (const testing::TestParamInfo<ParameterCase>& info)
                          { return testNameOf (info.param.fileName) + "_" + std::to_string (info.param.index); });

//==============================================================================
TEST (ForwardedParameterValue, SettingTheCurrentValueDoesNotReachTheEngine)
{
    WrappedTestEngine rig ("PellamX64.dll");
    ASSERT_READY (rig);
    auto& processor = *rig.processor;
    constexpr int index = 12;

    // Read from the processor instead of written as a constant, so the test doesn't depend on the
    // engine's initial value.
    const float current = processor.getParameter (index);
    auto mark = rig.control.lastSequence();
    // Setting a value equal to the current one must be filtered out before the engine, so no set
    // entry may appear after the mark.
    processor.setParameter (index, current);
    EXPECT_TRUE (rig.control.entriesOfKind (rig.serial, TestEngineLogSetParameter, mark).empty());

    // Picks a value at least 0.375 away from the current one, so it can't count as unchanged: 0.3
    // leads to 0.875 and 0.5 leads to 0.125. Both are exact in binary, which keeps the equality
    // check below free of rounding.
    const float other = current < 0.5f ? 0.875f : 0.125f;
    // The mark is moved forward so that exactly one set entry is expected from the call that
    // follows.
    mark = rig.control.lastSequence();
    processor.setParameter (index, other);
    const auto sets = rig.control.entriesOfKind (rig.serial, TestEngineLogSetParameter, mark);
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].index, index);
    EXPECT_EQ ((float)sets[0].opt, other);
}

//==============================================================================
/** One index-based operation, its answer written as text. */
struct OutOfRangeRow
{
    const char* operation;
    // Turns the answer into a string, so that one loop can compare floats, ints, bools and texts
    // alike.
    std::function<juce::String (WrapperProcessor&, int)> ask;
    const char* answer; // "#" stands for the index itself
};

// The table is a function-local static: it is built at the first call and the returned reference
// stays valid for the rest of the run. The answer "2147483647" is the largest int, JUCE's default
// step count for a parameter without discrete steps.
const std::vector<OutOfRangeRow>& outOfRangeRows()
{
    static const std::vector<OutOfRangeRow> rows{
        {"getParameter", [] (WrapperProcessor& p, int i) { return juce::String (p.getParameter (i)); }, "0"},
        {"getParameterDefaultValue",
         [] (WrapperProcessor& p, int i) { return juce::String (p.getParameterDefaultValue (i)); }, "0"},
        {"getParameterName", [] (WrapperProcessor& p, int i) { return p.getParameterName (i); }, ""},
        {"getParameterName (max 8)", [] (WrapperProcessor& p, int i) { return p.getParameterName (i, 8); }, ""},
        {"getParameterText", [] (WrapperProcessor& p, int i) { return p.getParameterText (i); }, ""},
        {"getParameterText (max 4)", [] (WrapperProcessor& p, int i) { return p.getParameterText (i, 4); }, ""},
        {"getParameterLabel", [] (WrapperProcessor& p, int i) { return p.getParameterLabel (i); }, ""},
        {"getParameterNumSteps", [] (WrapperProcessor& p, int i) { return juce::String (p.getParameterNumSteps (i)); },
         "2147483647"},
        {"isParameterAutomatable",
         [] (WrapperProcessor& p, int i) { return juce::String (p.isParameterAutomatable (i) ? "true" : "false"); },
         "true"},
        {"isParameterOrientationInverted",
         [] (WrapperProcessor& p, int i)
         { return juce::String (p.isParameterOrientationInverted (i) ? "true" : "false"); },
         "false"},
        {"isMetaParameter",
         [] (WrapperProcessor& p, int i) { return juce::String (p.isMetaParameter (i) ? "true" : "false"); }, "false"},
        {"getParameterID", [] (WrapperProcessor& p, int i) { return p.getParameterID (i); }, "#"},
    };
    return rows;
}

struct OutOfRangeCase
{
    const char* fileName;
    int index;
};

void PrintTo (const OutOfRangeCase& c, std::ostream* out)
{
    *out << c.fileName << " #" << c.index;
}

class OutOfRangeParameter : public testing::TestWithParam<OutOfRangeCase>
{
};

// Asks every row of the table for an index the engine doesn't have, then tries to set it, and
// finally reads the log to show that neither the questions nor the set got through.
TEST_P (OutOfRangeParameter, GetsTheDefaultAnswersAndChangesNothing)
{
    const auto& param = GetParam();
    WrappedTestEngine rig (param.fileName);
    ASSERT_READY (rig);
    auto& processor = *rig.processor;
    // Set before the first question, so the checks at the end cover the getters as well as
    // setParameter.
    const auto mark = rig.control.lastSequence();

    for (const auto& row : outOfRangeRows())
    {
        // Only the parameter ID depends on the index: for index -1 the "#" becomes "-1". Other
        // answers are compared as written.
        const juce::String expected =
            juce::String (row.answer) == "#" ? juce::String (param.index) : juce::String (row.answer);
        EXPECT_EQ (row.ask (processor, param.index), expected) << row.operation;
    }

    processor.setParameter (param.index, 0.3f);
    EXPECT_TRUE (rig.control.entriesOfKind (rig.serial, TestEngineLogSetParameter, mark).empty());

    // Nothing out of range was asked of the engine either.
    for (const auto& entry : rig.log (mark))
        if (entry.kind == TestEngineLogDispatcher)
            ADD_FAILURE() << "dispatcher opcode " << entry.opcode << " index " << entry.index;
}

// The indices sit at the edges: -1 is just below the range, 100 and 1224 are the first past the
// end for engines with that many parameters, and 0 is already out of range for the engine that has
// none. The largest int would expose an overflow in a bounds check.
INSTANTIATE_TEST_SUITE_P (TestEngines, OutOfRangeParameter,
                          testing::Values (OutOfRangeCase{"PellamX64.dll", -1}, OutOfRangeCase{"PellamX64.dll", 100},
                                           OutOfRangeCase{"PellamX64.dll", std::numeric_limits<int>::max()},
                                           OutOfRangeCase{"KorvathenX64.dll", 1224},
                                           OutOfRangeCase{"TolmarX64.dll", 0}),
                          [] (const testing::TestParamInfo<OutOfRangeCase>& info)
                          {
                              // A minus sign isn't allowed in a test name, so -1 gives
                              // "PellamX64_minus1". The smallest int can't be used as a case,
                              // since negating it overflows.
                              return testNameOf (info.param.fileName) + "_" +
                                     (info.param.index < 0 ? "minus" + std::to_string (-info.param.index)
                                                           : std::to_string (info.param.index));
                          });

//==============================================================================
TEST (ForwardedPrograms, ListAndSelectTheEnginesPrograms)
{
    WrappedTestEngine rig ("BrevolaX64.dll");
    ASSERT_READY (rig);
    auto& processor = *rig.processor;

    // The clamped rows below rest on this count: with 128 programs the last index is 127.
    EXPECT_EQ (processor.getNumPrograms(), 128);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    const struct
    {
        int index;
        const char* name;
    } names[]{
        {0, "Brevola 001"},   {1, "Brevola 002"},    {127, "Brevola 128"}, {-1, ""}, // nothing for a negative index
        {128, "Brevola 128"}, {5000, "Brevola 128"},                                 // clamped to the last program
    };

    // Runs before any selection, so these are names of programs looked up by index, mostly not the
    // current one.
    for (const auto& row : names)
        EXPECT_EQ (processor.getProgramName (row.index), row.name) << "program " << row.index;

    // In order, each from where the previous one left the engine.
    const struct
    {
        // Requests outside the range are clamped before they are compared with the current
        // program: 500 becomes 127 and is sent, -3 becomes 0 and is sent, and the 0 after it sends
        // nothing because program 0 is already current. Reordering the rows changes the expected
        // values.
        int request;
        int current; // afterwards
        int sent;    // the effSetProgram the engine got, -1 for none
    } selections[]{
        {5, 5, 5},       {5, 5, -1}, // already current
        {500, 127, 127}, {-3, 0, 0}, {0, 0, -1},
    };

    for (const auto& row : selections)
    {
        SCOPED_TRACE (testing::Message() << "setCurrentProgram (" << row.request << ")");
        // Renewed for each row, as the log keeps the selections of the earlier rows.
        const auto mark = rig.control.lastSequence();
        processor.setCurrentProgram (row.request);
        EXPECT_EQ (processor.getCurrentProgram(), row.current);

        const auto sent = rig.control.dispatcherCalls (rig.serial, Vst2::effSetProgram, mark);

        if (row.sent < 0)
        {
            EXPECT_TRUE (sent.empty());
        }
        else
        {
            ASSERT_EQ (sent.size(), 1u);
            EXPECT_EQ (sent[0].value, row.sent);
        }
    }

    // The rows above end on program 0, so this is a real change. Names count from 1 and indices
    // from 0, hence "Brevola 006" for index 5.
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getProgramName (5), "Brevola 006");
}

TEST (ForwardedPrograms, RenameOnlyTheCurrentProgramCutTo24Characters)
{
    WrappedTestEngine rig ("BrevolaX64.dll");
    ASSERT_READY (rig);
    auto& processor = *rig.processor;
    // Program 2 has to be current before the table runs, since its rows expect only renames of
    // index 2 to reach the engine.
    processor.setCurrentProgram (2);

    // The rows build on each other: the third sends nothing only because the second has already
    // set "Lead". In the first, the text is cut after 24 characters, which falls inside "Attack".
    const struct
    {
        int index;
        const char* newName;
        const char* sent; // what the engine got, null for nothing
    } cases[]{
        {2, "Warm Pad With Slow Attack 1234", "Warm Pad With Slow Attac"},
        {2, "Lead", "Lead"},
        {2, "Lead", nullptr}, // the name it already has
        {4, "Other Program", nullptr},
        {-1, "Nowhere", nullptr},
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (testing::Message() << "changeProgramName (" << row.index << ", \"" << row.newName << "\")");
        // Program 4 is the bystander: its name is compared after each rename, including the row
        // that tries to rename it directly.
        const auto otherName = processor.getProgramName (4);
        const auto mark = rig.control.lastSequence();

        processor.changeProgramName (row.index, row.newName);

        const auto sent = rig.control.dispatcherCalls (rig.serial, Vst2::effSetProgramName, mark);

        if (row.sent == nullptr)
        {
            EXPECT_TRUE (sent.empty());
        }
        else
        {
            ASSERT_EQ (sent.size(), 1u);
            EXPECT_STREQ (sent[0].text, row.sent);
            // The opcode carries no program index; the engine applies the name to its current
            // program, which is why only that one can be renamed.
            EXPECT_EQ (sent[0].index, 0);
            // The engine keeps what fits its own name field.
            EXPECT_TRUE (juce::String (row.sent).startsWith (processor.getProgramName (2)));
            // Needed beside the prefix check, because an empty name is a prefix of any text and
            // would pass it.
            EXPECT_FALSE (processor.getProgramName (2).isEmpty());
        }

        EXPECT_EQ (processor.getProgramName (4), otherName);
        EXPECT_EQ (processor.getCurrentProgram(), 2);
    }

    // The two refused renames that ended the table must have left the last accepted name in place.
    EXPECT_EQ (processor.getProgramName (2), "Lead");
}

//==============================================================================
struct StateCase
{
    const char* fileName;
    const char* bankMagic;    // the FXB block JUCE's VST2 host writes
    const char* programMagic; // the FXP block
};

void PrintTo (const StateCase& c, std::ostream* out)
{
    *out << c.fileName;
}

// Reads bytes 8 to 11, where an FXB or FXP header holds its format code, after the four-byte chunk
// magic and the four-byte size. A block under 12 bytes gives an empty string, so the comparison
// fails instead of reading past the end.
std::string magicOf (const juce::MemoryBlock& block)
{
    return block.getSize() >= 12 ? std::string (static_cast<const char*> (block.getData()) + 8, 4) : std::string();
}

// The first four bytes, which are the same "CcnK" for banks and single programs; magicOf tells the
// two apart.
std::string chunkMagicOf (const juce::MemoryBlock& block)
{
    return block.getSize() >= 4 ? std::string (static_cast<const char*> (block.getData()), 4) : std::string();
}

class EngineState : public testing::TestWithParam<StateCase>
{
};

// Saves a bank from one instance, loads it into a fresh one and compares them value by value, then
// does the same with a single program that is loaded into a different slot.
TEST_P (EngineState, RoundTripsThroughAnotherInstance)
{
    const auto& param = GetParam();
    WrappedTestEngine source (param.fileName);
    ASSERT_READY (source);
    auto& saved = *source.processor;

    // Parameter values and names belong to the current program, so a program is selected before it
    // is edited. Two programs are changed to show that the bank holds more than the one that is
    // current when it is saved.
    saved.setCurrentProgram (3);
    saved.setParameter (5, 0.25f);
    saved.changeProgramName (3, "Saved Three");
    saved.setCurrentProgram (1);
    saved.setParameter (2, 0.75f);

    juce::MemoryBlock bank;
    saved.getStateInformation (bank);
    EXPECT_EQ (chunkMagicOf (bank), "CcnK");
    EXPECT_EQ (magicOf (bank), param.bankMagic);

    WrappedTestEngine target (param.fileName);
    ASSERT_READY (target);
    auto& restored = *target.processor;
    // If a fresh engine already had this value, the checks after loading would pass even when
    // nothing was restored.
    ASSERT_NE (restored.getParameter (2), 0.75f) << "a fresh instance must differ from the saved one";

    restored.setStateInformation (bank.getData(), (int)bank.getSize());

    EXPECT_EQ (restored.getProgramName (3), "Saved Three");

    // Every value of every program, compared program by program.
    for (int program = 0; program < saved.getNumPrograms(); ++program)
    {
        // getParameter answers for the current program, so both instances have to be moved to the
        // same one before their values are compared.
        saved.setCurrentProgram (program);
        restored.setCurrentProgram (program);

        // ASSERT stops at the first difference; with over a thousand parameters per program,
        // EXPECT could flood the output.
        for (int i = 0; i < saved.getNumParameters(); ++i)
            ASSERT_EQ (restored.getParameter (i), saved.getParameter (i))
                << "program " << program << " parameter " << i;
    }

    // The loop only shows that the two instances agree. These checks pin the values set at the
    // start, so they also fail if the edits were lost on both sides.
    restored.setCurrentProgram (1);
    EXPECT_EQ (restored.getParameter (2), 0.75f);
    restored.setCurrentProgram (3);
    EXPECT_EQ (restored.getParameter (5), 0.25f);

    // The current program alone, into another program slot.
    juce::MemoryBlock program;
    // The comparison loop left the last program current, and only the current program is written
    // by the call that follows.
    saved.setCurrentProgram (3);
    saved.getCurrentProgramStateInformation (program);
    EXPECT_EQ (chunkMagicOf (program), "CcnK");
    EXPECT_EQ (magicOf (program), param.programMagic);

    // A slot other than 3 shows that the data goes into whichever program is current, not back to
    // the number it was saved from.
    restored.setCurrentProgram (6);
    ASSERT_NE (restored.getParameter (5), 0.25f);
    restored.setCurrentProgramStateInformation (program.getData(), (int)program.getSize());
    // Loading a single program replaces the contents of the slot, name included, but must not
    // change which program is selected.
    EXPECT_EQ (restored.getCurrentProgram(), 6);
    EXPECT_EQ (restored.getParameter (5), 0.25f);
    EXPECT_EQ (restored.getProgramName (6), "Saved Three");
}

// Covers both ways a VST2 state can be stored: an opaque chunk from the engine, or a plain list of
// parameter values written by the host.
INSTANTIATE_TEST_SUITE_P (TestEngines, EngineState,
                          testing::Values (StateCase{"KorvathenX64.dll", "FBCh", "FPCh"},   // chunks
                                           StateCase{"MirrowfaneX64.dll", "FxBk", "FxCk"}), // parameter values
                          [] (const testing::TestParamInfo<StateCase>& info)
                          { return testNameOf (info.param.fileName); });

//==============================================================================
struct PropertiesCase
{
    const char* fileName;
    const char* name;
    int numParameters;
    // Rows are filled by position, so the order of these five flags must match the columns of the
    // table; a swap would still compile.
    bool acceptsMidi, producesMidi, supportsMPE, doublePrecision, hasEditor;
    int tailSamples;   // 0 also when the engine makes no sound in stop
    int engineLatency; // samples
};

void PrintTo (const PropertiesCase& c, std::ostream* out)
{
    *out << c.fileName;
}

const PropertiesCase propertiesCases[]{
    // file, name, parameters, accepts MIDI, produces MIDI, MPE, double precision, editor, tail, latency
    {"KorvathenX64.dll", "Korvathen", 1224, true, false, false, true, true, 0, 0},
    {"PellamX64.dll", "Pellam", 100, true, false, true, true, true, 0, 0},
    {"BrevolaX64.dll", "Brevola", 100, true, true, false, true, true, 0, 0},
    {"TolmarX64.dll", "Tolmar", 0, true, false, false, false, true, 0, 0},
    {"QuendorX64.dll", "Quendor", 32, true, false, false, true, false, 0, 0},
    {"SolventrixX64.dll", "Solventrix", 64, true, false, false, true, true, 44100, 256},
    {"MirrowfaneX64.dll", "Mirrowfane", 48, true, true, false, true, true, 0, 0},
};

class EngineProperties : public testing::TestWithParam<PropertiesCase>
{
};

// Checks the engine's properties twice, before and after prepareToPlay, because the sample rate
// affects the tail in seconds and preparing must not bring the engine's latency into the
// processor.
TEST_P (EngineProperties, AreTheEnginesExceptLatency)
{
    const auto& expected = GetParam();
    WrappedTestEngine rig (expected.fileName);
    ASSERT_READY (rig);
    auto& processor = *rig.processor;

    EXPECT_EQ (processor.getName(), expected.name);
    EXPECT_EQ (processor.getNumParameters(), expected.numParameters);
    EXPECT_EQ (processor.acceptsMidi(), expected.acceptsMidi);
    EXPECT_EQ (processor.producesMidi(), expected.producesMidi);
    EXPECT_EQ (processor.supportsMPE(), expected.supportsMPE);
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.supportsDoublePrecisionProcessing(), expected.doublePrecision);
    EXPECT_EQ (processor.hasEditor(), expected.hasEditor);
    EXPECT_FALSE (processor.canAddBus (false));
    EXPECT_FALSE (processor.canRemoveBus (false));
    // Before preparation the tail is worked out at 44100 Hz, so 44100 samples come out as 1
    // second.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expected.tailSamples / 44100.0);

    // The engine's latency stays inside the engine instance; the processor never takes it on.
    EXPECT_EQ (rig.engine->getLatencySamples(), expected.engineLatency);
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // A rate other than 44100 shows that the tail follows it: the same 44100 samples now last
    // 44100 / 48000 = 0.91875 seconds.
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (rig.engine->getLatencySamples(), expected.engineLatency);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expected.tailSamples / 48000.0);
    // Ends the prepared state before the rig, which goes out of scope next, takes the engine down.
    processor.releaseResources();
}

INSTANTIATE_TEST_SUITE_P (TestEngines, EngineProperties, testing::ValuesIn (propertiesCases),
                          [] (const testing::TestParamInfo<PropertiesCase>& info)
                          { return testNameOf (info.param.fileName); });
} // namespace
