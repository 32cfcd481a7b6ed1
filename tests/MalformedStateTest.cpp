// A damaged project through IComponent::setState, as a DAW loading it calls it: real saved states of
// a chunk engine (Korvathen) and a parameter-bank engine (Pellam), each damaged in one size or count
// field, cut at a boundary of its structure, or handed out by the host's stream in small pieces.
// Every row must leave the host running; a state that does not parse is refused with kResultFalse
// and the engine keeps what it had; a valid one is applied exactly.
//
// A saved state is the engine's FXB bank (big-endian fields) followed by JUCE's private block: eight
// zero bytes, a value tree, the tree's size as a little-endian 64-bit number, and "JUCEPrivateData".
#include "InstalledPlugin.h"
#include "MemoryStream.h"
#include "Vst2Interface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
using Bytes = std::vector<unsigned char>;

// FXB layout (as JUCE's VST2 host writes it).
constexpr std::size_t bankMagicOffset = 8;     // "FxBk" or "FBCh"
constexpr std::size_t programCountOffset = 24; // numPrograms
constexpr std::size_t bankHeaderSize = 156;    // then the programs, or the chunk's size
constexpr std::size_t chunkSizeOffset = 156;
constexpr std::size_t chunkOffset = 160;
constexpr std::size_t programHeaderSize = 56; // each program: header and name, then its values
constexpr std::size_t programMagicOffset = 8; // "FxCk", within a program
constexpr std::size_t parameterCountOffset = 24;

// JUCE's private block.
constexpr char juceMarker[] = "JUCEPrivateData";
constexpr std::size_t markerSize = sizeof (juceMarker) - 1;
constexpr std::size_t treeTypeSize = markerSize + 1; // the tree's type is the marker, NUL-terminated

/** A saved state and where its parts lie. */
struct SavedState
{
    Bytes bytes;

    std::size_t treeSizeOffset() const { return bytes.size() - markerSize - 8; }

    std::uint64_t treeSize() const
    {
        std::uint64_t size = 0;
        for (int i = 7; i >= 0; --i)
            size = (size << 8) | bytes[treeSizeOffset() + (std::size_t) i];
        return size;
    }

    std::size_t treeOffset() const { return treeSizeOffset() - (std::size_t) treeSize(); }

    /** Size of the engine's bank: what comes before JUCE's block. */
    std::size_t bankSize() const { return treeOffset() - 8; }

    /** Where a parameter bank's first program starts. */
    static std::size_t firstProgram() { return bankHeaderSize; }
};

void putBigEndian (Bytes& bytes, std::size_t offset, std::int32_t value)
{
    const auto u = (std::uint32_t) value;
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = (unsigned char) (u >> (24 - 8 * i));
}

std::int32_t bigEndianAt (const Bytes& bytes, std::size_t offset)
{
    std::uint32_t u = 0;
    for (std::size_t i = 0; i < 4; ++i)
        u = (u << 8) | bytes[offset + i];
    return (std::int32_t) u;
}

void putTreeSize (Bytes& bytes, std::size_t offset, std::uint64_t size)
{
    for (std::size_t i = 0; i < 8; ++i)
        bytes[offset + i] = (unsigned char) (size >> (8 * i));
}

Bytes cut (const SavedState& saved, std::size_t size)
{
    return Bytes (saved.bytes.begin(), saved.bytes.begin() + (std::ptrdiff_t) size);
}

/** The saved state with one byte flipped. */
Bytes flipped (const SavedState& saved, std::size_t offset)
{
    auto bytes = saved.bytes;
    bytes[offset] ^= 0xFF;
    return bytes;
}

Bytes withTreeSize (const SavedState& saved, std::uint64_t size)
{
    auto bytes = saved.bytes;
    putTreeSize (bytes, saved.treeSizeOffset(), size);
    return bytes;
}

Bytes withField (const SavedState& saved, std::size_t offset, std::int32_t value)
{
    auto bytes = saved.bytes;
    putBigEndian (bytes, offset, value);
    return bytes;
}

/** The first program of a parameter bank as a state of its own (an FXP program block), with JUCE's
    block behind it; valuesKept of its values, the others cut off. */
Bytes programBlockAlone (const SavedState& saved, int valuesKept)
{
    const auto first = SavedState::firstProgram();
    const auto end = first + programHeaderSize + 4 * (std::size_t) valuesKept;
    Bytes bytes (saved.bytes.begin() + (std::ptrdiff_t) first, saved.bytes.begin() + (std::ptrdiff_t) end);
    bytes.insert (bytes.end(), saved.bytes.begin() + (std::ptrdiff_t) saved.bankSize(), saved.bytes.end());
    return bytes;
}

enum class Engine
{
    chunk,        // Korvathen: 1224 parameters, 128 programs, the whole bank in one chunk
    parameterBank // Pellam: 100 parameters, one program, each value in the bank
};

const char* productOf (Engine engine)
{
    return engine == Engine::chunk ? "Korvathen" : "Pellam";
}

enum Outcome
{
    applied,  // kResultTrue, and the state is the one given
    bankOnly, // kResultTrue: the engine's bank is the one given, JUCE's part (Bypass) stays as it was
    refused   // kResultFalse, and nothing reached the engine
};

struct StateCase
{
    const char* label;
    Engine engine;
    Bytes (*make) (const SavedState& saved); // the input, made from the engine's saved state
    Outcome outcome;
    Steinberg::int32 readLimit = 0; // the host's stream hands out at most this many bytes per read
    bool sizeableStream = false;    // the host's stream answers ISizeableStream
};

void PrintTo (const StateCase& row, std::ostream* out)
{
    *out << row.label;
}

Bytes asSaved (const SavedState& saved)
{
    return saved.bytes;
}

// clang-format off
const StateCase stateCases[] = {
    // The chunk engine: FXB header, chunk size, chunk, then JUCE's block.
    {"Chunk_Saved",                            Engine::chunk, asSaved, applied},
    {"Chunk_JuceBlockSizeTopByteFlipped",      Engine::chunk, [] (const SavedState& s) { return flipped (s, s.treeSizeOffset() + 7); }, refused},
    {"Chunk_JuceBlockSizeLowByteFlipped",      Engine::chunk, [] (const SavedState& s) { return flipped (s, s.treeSizeOffset()); }, refused},
    {"Chunk_JuceBlockSizeOneTooLarge",         Engine::chunk, [] (const SavedState& s) { return withTreeSize (s, s.treeSize() + 1); }, refused},
    {"Chunk_JuceBlockSizeLargerThanTheState",  Engine::chunk, [] (const SavedState& s) { return withTreeSize (s, s.bytes.size()); }, refused},
    {"Chunk_JuceBlockPropertyCountHuge",       Engine::chunk, [] (const SavedState& s) { auto b = s.bytes; b[s.treeOffset() + treeTypeSize] = 4; return b; }, refused},
    {"Chunk_ChunkSizeNegative",                Engine::chunk, [] (const SavedState& s) { return withField (s, chunkSizeOffset, -1); }, refused},
    {"Chunk_ChunkSizeBeyondTheData",           Engine::chunk, [] (const SavedState& s) { return withField (s, chunkSizeOffset, 0x7FFFFFFF); }, refused},
    {"Chunk_ChunkSizeOneBeyondTheBank",        Engine::chunk, [] (const SavedState& s) { return withField (s, chunkSizeOffset, bigEndianAt (s.bytes, chunkSizeOffset) + 1); }, refused},
    {"Chunk_BankMagicUnknown",                 Engine::chunk, [] (const SavedState& s) { return flipped (s, bankMagicOffset + 3); }, refused},
    {"Chunk_Empty",                            Engine::chunk, [] (const SavedState& s) { return cut (s, 0); }, refused},
    {"Chunk_CutInsideTheHeader",               Engine::chunk, [] (const SavedState& s) { return cut (s, 27); }, refused},
    {"Chunk_CutAfterTheHeader",                Engine::chunk, [] (const SavedState& s) { return cut (s, 28); }, refused},
    {"Chunk_CutBeforeTheChunkSize",            Engine::chunk, [] (const SavedState& s) { return cut (s, chunkSizeOffset); }, refused},
    {"Chunk_CutAfterTheChunkSize",             Engine::chunk, [] (const SavedState& s) { return cut (s, chunkOffset); }, refused},
    {"Chunk_CutOneByteIntoTheChunk",           Engine::chunk, [] (const SavedState& s) { return cut (s, chunkOffset + 1); }, refused},
    {"Chunk_CutOneByteBeforeTheChunkEnds",     Engine::chunk, [] (const SavedState& s) { return cut (s, s.bankSize() - 1); }, refused},
    // Without JUCE's marker at the end, everything is the engine's: a whole bank is still a bank, and
    // Bypass keeps its value.
    {"Chunk_BankWithoutJuceBlock",             Engine::chunk, [] (const SavedState& s) { return cut (s, s.bankSize()); }, bankOnly},
    {"Chunk_CutInsideTheMarker",               Engine::chunk, [] (const SavedState& s) { return cut (s, s.bytes.size() - 1); }, bankOnly},
    {"Chunk_SizedStreamOf4096ByteReads",       Engine::chunk, asSaved, applied, 4096, true},
    {"Chunk_SizedStreamOfOneByteReads",        Engine::chunk, asSaved, applied, 1, true},
    {"Chunk_StreamOf4096ByteReads",            Engine::chunk, asSaved, applied, 4096, false},
    {"Chunk_StreamOfOneByteReads",             Engine::chunk, asSaved, applied, 1, false},
    {"Chunk_SizedStreamOfWholeReads",          Engine::chunk, asSaved, applied, 0, true},

    // The parameter-bank engine: FXB header, one program (header, name, 100 values), then JUCE's block.
    {"Bank_Saved",                             Engine::parameterBank, asSaved, applied},
    {"Bank_JuceBlockSizeTopByteFlipped",       Engine::parameterBank, [] (const SavedState& s) { return flipped (s, s.treeSizeOffset() + 7); }, refused},
    {"Bank_JuceBlockSizeLowByteFlipped",       Engine::parameterBank, [] (const SavedState& s) { return flipped (s, s.treeSizeOffset()); }, refused},
    {"Bank_ProgramCountNegative",              Engine::parameterBank, [] (const SavedState& s) { return withField (s, programCountOffset, -1); }, refused},
    {"Bank_ProgramCountBeyondTheData",         Engine::parameterBank, [] (const SavedState& s) { return withField (s, programCountOffset, 2); }, refused},
    // 2^31 - 1 programs, each 0 bytes long: 56 bytes of header and name plus -14 values.
    {"Bank_TwoTo31ProgramsOfLengthZero",       Engine::parameterBank, [] (const SavedState& s) { auto b = withField (s, programCountOffset, 0x7FFFFFFF); putBigEndian (b, SavedState::firstProgram() + parameterCountOffset, -14); return b; }, refused},
    // Two programs, so that the second one's place is worked out from the count.
    {"Bank_ParameterCountNegative",            Engine::parameterBank, [] (const SavedState& s) { auto b = withField (s, programCountOffset, 2); putBigEndian (b, SavedState::firstProgram() + parameterCountOffset, -0x10000000); return b; }, refused},
    {"Bank_ParameterCountOverflowing",         Engine::parameterBank, [] (const SavedState& s) { auto b = withField (s, programCountOffset, 2); putBigEndian (b, SavedState::firstProgram() + parameterCountOffset, 0x20000000); return b; }, refused},
    {"Bank_ParameterCountBeyondTheData",       Engine::parameterBank, [] (const SavedState& s) { return withField (s, SavedState::firstProgram() + parameterCountOffset, 101); }, refused},
    {"Bank_ProgramMagicUnknown",               Engine::parameterBank, [] (const SavedState& s) { return flipped (s, SavedState::firstProgram() + programMagicOffset + 3); }, refused},
    {"Bank_BankMagicUnknown",                  Engine::parameterBank, [] (const SavedState& s) { return flipped (s, bankMagicOffset + 3); }, refused},
    {"Bank_Empty",                             Engine::parameterBank, [] (const SavedState& s) { return cut (s, 0); }, refused},
    {"Bank_CutInsideTheHeader",                Engine::parameterBank, [] (const SavedState& s) { return cut (s, 27); }, refused},
    {"Bank_CutAfterTheHeader",                 Engine::parameterBank, [] (const SavedState& s) { return cut (s, 28); }, refused},
    {"Bank_CutBeforeTheProgram",               Engine::parameterBank, [] (const SavedState& s) { return cut (s, bankHeaderSize); }, refused},
    {"Bank_CutInsideTheProgramHeader",         Engine::parameterBank, [] (const SavedState& s) { return cut (s, bankHeaderSize + parameterCountOffset + 4); }, refused},
    {"Bank_CutBeforeTheValues",                Engine::parameterBank, [] (const SavedState& s) { return cut (s, bankHeaderSize + programHeaderSize); }, refused},
    {"Bank_CutAfterHalfTheValues",             Engine::parameterBank, [] (const SavedState& s) { return cut (s, bankHeaderSize + programHeaderSize + 200); }, refused},
    {"Bank_CutOneByteBeforeTheValuesEnd",      Engine::parameterBank, [] (const SavedState& s) { return cut (s, s.bankSize() - 1); }, refused},
    {"Bank_BankWithoutJuceBlock",              Engine::parameterBank, [] (const SavedState& s) { return cut (s, s.bankSize()); }, bankOnly},
    {"Bank_CutInsideTheMarker",                Engine::parameterBank, [] (const SavedState& s) { return cut (s, s.bytes.size() - 1); }, bankOnly},
    {"Bank_ProgramBlockAlone",                 Engine::parameterBank, [] (const SavedState& s) { return programBlockAlone (s, 100); }, applied},
    {"Bank_ProgramBlockCut",                   Engine::parameterBank, [] (const SavedState& s) { return programBlockAlone (s, 50); }, refused},
    {"Bank_SizedStreamOfOneByteReads",         Engine::parameterBank, asSaved, applied, 1, true},
    {"Bank_SizedStreamOf4096ByteReads",        Engine::parameterBank, asSaved, applied, 4096, true},
    {"Bank_StreamOfOneByteReads",              Engine::parameterBank, asSaved, applied, 1, false},
};
// clang-format on

/** One installed product whose instance has two saved states: as created ("original"), and after
    the engine's own editor moved three parameters and the host switched Bypass on ("edited", what the
    rows are made from, so that its engine part and JUCE's block both differ from the original).
    Shared by the rows of one engine; each row starts from the original state. */
struct EngineUnderTest
{
    explicit EngineUnderTest (Engine engineKind) : engine (engineKind), installed (productOf (engineKind)) {}

    /** Empty when it is ready. */
    std::string prepare()
    {
        if (!installed.failure.empty())
            return installed.failure;
        if (installed.plugin().getComponentState (original.bytes) != kResultOk)
            return "getState of the new instance failed";
        const int lastParameter = engine == Engine::chunk ? 1223 : 99;
        for (const auto& [index, value] :
             { std::pair<int, float> { 0, 0.25f }, { lastParameter / 2, 0.5f }, { lastParameter, 0.75f } })
            installed.control->api().callHost (installed.engineEffect, Vst2::audioMasterAutomate, index, 0, value);
        if (const auto failure = switchBypassOn(); !failure.empty())
            return failure;
        if (installed.plugin().getComponentState (edited.bytes) != kResultOk)
            return "getState after the edit failed";
        if (edited.bytes == original.bytes)
            return "the edit did not change the state";
        if (edited.bytes.size() < markerSize ||
            std::memcmp (edited.bytes.data() + edited.bytes.size() - markerSize, juceMarker, markerSize) != 0)
            return "the saved state does not end in JUCE's marker";
        return {};
    }

    std::string switchBypassOn()
    {
        auto& plugin = installed.plugin();
        for (const auto& info : plugin.parameterInfos())
        {
            if ((info.flags & Vst::ParameterInfo::kIsBypass) == 0)
                continue;
            if (plugin.startProcessing (44100.0, 512) != kResultOk)
                return "the instance does not start processing";
            vst3host::ParameterChanges changes;
            changes.addChange (info.id, 0, 1.0);
            const auto processed = plugin.process (512, nullptr, &changes);
            plugin.stopProcessing();
            return processed == kResultOk ? std::string() : "the block with Bypass on was not processed";
        }
        return "no Bypass parameter";
    }

    Engine engine;
    InstalledPlugin installed;
    SavedState original;
    SavedState edited;
};

/** Engine calls that change the engine's state. */
const std::set<int> changingOpcodes = { Vst2::effSetProgram,      Vst2::effSetProgramName, Vst2::effSetChunk,
                                        Vst2::effBeginSetProgram, Vst2::effEndSetProgram,  Vst2::effBeginLoadBank,
                                        Vst2::effBeginLoadProgram };

class DamagedState : public testing::TestWithParam<StateCase>
{
protected:
    static void TearDownTestSuite() { current.reset(); }

    /** The shared engine for this row, made when the row's engine differs from the last one. */
    static EngineUnderTest* engineFor (Engine engine, std::string& failure)
    {
        if (current == nullptr || current->engine != engine)
        {
            current.reset(); // one installed product at a time
            current = std::make_unique<EngineUnderTest> (engine);
            preparation = current->prepare();
        }
        failure = preparation;
        return current.get();
    }

    static std::unique_ptr<EngineUnderTest> current;
    static std::string preparation;
};

std::unique_ptr<EngineUnderTest> DamagedState::current;
std::string DamagedState::preparation;
} // namespace

TEST_P (DamagedState, IsRefusedAsAWholeOrAppliedExactly)
{
    const auto& row = GetParam();
    std::string failure;
    auto* engine = engineFor (row.engine, failure);
    ASSERT_TRUE (failure.empty()) << failure;
    auto& plugin = engine->installed.plugin();
    ASSERT_EQ (plugin.setComponentState (engine->original.bytes), kResultOk) << "the original state must restore";

    vst3host::MemoryStream stream (row.make (engine->edited));
    stream.limitReadsTo (row.readLimit);
    stream.answerStreamSize (row.sizeableStream);
    const auto mark = engine->installed.control->lastSequence();
    const auto answer = plugin.component()->setState (&stream);

    std::vector<int> changes;
    for (const auto& entry : engine->installed.engineLog (TestEngineLogDispatcher, mark))
        if (changingOpcodes.count (entry.opcode) != 0)
            changes.push_back (entry.opcode);
    const auto valuesSet = engine->installed.engineLog (TestEngineLogSetParameter, mark).size();
    Bytes after;
    ASSERT_EQ (plugin.getComponentState (after), kResultOk);

    if (row.outcome == refused)
    {
        EXPECT_EQ (answer, kResultFalse);
        EXPECT_TRUE (changes.empty()) << changes.size() << " state-changing engine calls, the first opcode "
                                      << changes.front();
        EXPECT_EQ (valuesSet, 0u) << "parameter values reached the engine";
        EXPECT_TRUE (after == engine->original.bytes) << "the engine's state changed";
        return;
    }

    EXPECT_EQ (answer, kResultTrue);
    auto expected = engine->edited.bytes;
    if (row.outcome == bankOnly)
    {
        expected.resize (engine->edited.bankSize());
        const auto& original = engine->original.bytes;
        expected.insert (expected.end(), original.begin() + (std::ptrdiff_t) engine->original.bankSize(),
                         original.end());
    }
    EXPECT_TRUE (after == expected) << "the state differs from the state given";
}

INSTANTIATE_TEST_SUITE_P (SavedStates, DamagedState, testing::ValuesIn (stateCases),
                          [] (const testing::TestParamInfo<StateCase>& info)
                          { return std::string (info.param.label); });
