// Our VST2 interface header against the VST 2.4 binary interface on Win64, and the test engines
// against the header: a layout or number that is off here would make JUCE and an engine talk past
// each other without any error.
//
// The engines are found in the folder named by the environment variable PROJECT_ENGINE_DIR.

#include "TestEngineControl.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <map>
#include <type_traits>
#include <string>

// Included the way JUCE's VST2 host includes it.
namespace Vst2
{
struct AEffect;
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

namespace
{
using namespace Vst2;

struct LayoutRow
{
    const char* name;
    int win64;   // published Win64 value
    int header;  // what our header gives
};

// clang-format off
#define SIZE_ROW(type, win64) LayoutRow { #type, win64, (int) sizeof (type) }
#define OFFSET_ROW(type, field, win64) LayoutRow { #type "." #field, win64, (int) offsetof (type, field) }

const LayoutRow layoutRows[] {
    SIZE_ROW (AEffect, 192),
    OFFSET_ROW (AEffect, magic, 0),
    OFFSET_ROW (AEffect, dispatcher, 8),
    OFFSET_ROW (AEffect, process, 16),
    OFFSET_ROW (AEffect, setParameter, 24),
    OFFSET_ROW (AEffect, getParameter, 32),
    OFFSET_ROW (AEffect, numPrograms, 40),
    OFFSET_ROW (AEffect, numParams, 44),
    OFFSET_ROW (AEffect, numInputs, 48),
    OFFSET_ROW (AEffect, numOutputs, 52),
    OFFSET_ROW (AEffect, flags, 56),
    OFFSET_ROW (AEffect, resvd1, 64),
    OFFSET_ROW (AEffect, resvd2, 72),
    OFFSET_ROW (AEffect, initialDelay, 80),
    OFFSET_ROW (AEffect, realQualities, 84),
    OFFSET_ROW (AEffect, offQualities, 88),
    OFFSET_ROW (AEffect, ioRatio, 92),
    OFFSET_ROW (AEffect, object, 96),
    OFFSET_ROW (AEffect, user, 104),
    OFFSET_ROW (AEffect, uniqueID, 112),
    OFFSET_ROW (AEffect, version, 116),
    OFFSET_ROW (AEffect, processReplacing, 120),
    OFFSET_ROW (AEffect, processDoubleReplacing, 128),
    OFFSET_ROW (AEffect, future, 136),
    SIZE_ROW (ERect, 8),
    OFFSET_ROW (ERect, top, 0),
    OFFSET_ROW (ERect, left, 2),
    OFFSET_ROW (ERect, bottom, 4),
    OFFSET_ROW (ERect, right, 6),
    SIZE_ROW (VstEvent, 32),
    OFFSET_ROW (VstEvent, type, 0),
    OFFSET_ROW (VstEvent, byteSize, 4),
    OFFSET_ROW (VstEvent, deltaFrames, 8),
    OFFSET_ROW (VstEvent, flags, 12),
    OFFSET_ROW (VstEvent, data, 16),
    SIZE_ROW (VstEvents, 32),
    OFFSET_ROW (VstEvents, numEvents, 0),
    OFFSET_ROW (VstEvents, reserved, 8),
    OFFSET_ROW (VstEvents, events, 16),
    SIZE_ROW (VstMidiEvent, 32),
    OFFSET_ROW (VstMidiEvent, type, 0),
    OFFSET_ROW (VstMidiEvent, byteSize, 4),
    OFFSET_ROW (VstMidiEvent, deltaFrames, 8),
    OFFSET_ROW (VstMidiEvent, flags, 12),
    OFFSET_ROW (VstMidiEvent, noteLength, 16),
    OFFSET_ROW (VstMidiEvent, noteOffset, 20),
    OFFSET_ROW (VstMidiEvent, midiData, 24),
    OFFSET_ROW (VstMidiEvent, detune, 28),
    OFFSET_ROW (VstMidiEvent, noteOffVelocity, 29),
    OFFSET_ROW (VstMidiEvent, reserved1, 30),
    OFFSET_ROW (VstMidiEvent, reserved2, 31),
    SIZE_ROW (VstMidiSysexEvent, 48),
    OFFSET_ROW (VstMidiSysexEvent, dumpBytes, 16),
    OFFSET_ROW (VstMidiSysexEvent, resvd1, 24),
    OFFSET_ROW (VstMidiSysexEvent, sysexDump, 32),
    OFFSET_ROW (VstMidiSysexEvent, resvd2, 40),
    SIZE_ROW (VstTimeInfo, 88),
    OFFSET_ROW (VstTimeInfo, samplePos, 0),
    OFFSET_ROW (VstTimeInfo, sampleRate, 8),
    OFFSET_ROW (VstTimeInfo, nanoSeconds, 16),
    OFFSET_ROW (VstTimeInfo, ppqPos, 24),
    OFFSET_ROW (VstTimeInfo, tempo, 32),
    OFFSET_ROW (VstTimeInfo, barStartPos, 40),
    OFFSET_ROW (VstTimeInfo, cycleStartPos, 48),
    OFFSET_ROW (VstTimeInfo, cycleEndPos, 56),
    OFFSET_ROW (VstTimeInfo, timeSigNumerator, 64),
    OFFSET_ROW (VstTimeInfo, timeSigDenominator, 68),
    OFFSET_ROW (VstTimeInfo, smpteOffset, 72),
    OFFSET_ROW (VstTimeInfo, smpteFrameRate, 76),
    OFFSET_ROW (VstTimeInfo, samplesToNextClock, 80),
    OFFSET_ROW (VstTimeInfo, flags, 84),
    SIZE_ROW (VstPinProperties, 128),
    OFFSET_ROW (VstPinProperties, label, 0),
    OFFSET_ROW (VstPinProperties, flags, 64),
    OFFSET_ROW (VstPinProperties, arrangementType, 68),
    OFFSET_ROW (VstPinProperties, shortLabel, 72),
    OFFSET_ROW (VstPinProperties, future, 80),
    SIZE_ROW (VstSpeakerProperties, 112),
    OFFSET_ROW (VstSpeakerProperties, azimuth, 0),
    OFFSET_ROW (VstSpeakerProperties, name, 16),
    OFFSET_ROW (VstSpeakerProperties, type, 80),
    OFFSET_ROW (VstSpeakerProperties, future, 84),
    SIZE_ROW (VstSpeakerArrangement, 904),
    OFFSET_ROW (VstSpeakerArrangement, type, 0),
    OFFSET_ROW (VstSpeakerArrangement, numChannels, 4),
    OFFSET_ROW (VstSpeakerArrangement, speakers, 8),
};

#undef SIZE_ROW
#undef OFFSET_ROW
// clang-format on

std::string rowName (const testing::TestParamInfo<LayoutRow>& info)
{
    std::string name = info.param.name;

    for (auto& c : name)
        if (c == '.')
            c = '_';

    return name;
}

class HeaderLayout : public testing::TestWithParam<LayoutRow>
{
};

TEST_P (HeaderLayout, MatchesWin64)
{
    EXPECT_EQ (GetParam().header, GetParam().win64);
}

INSTANTIATE_TEST_SUITE_P (Vst2Abi, HeaderLayout, testing::ValuesIn (layoutRows), rowName);

TEST (Vst2Abi, IntegerTypesAndCallingConventionMatchWin64)
{
    EXPECT_EQ (sizeof (VstIntPtr), 8u);
    EXPECT_EQ (sizeof (VstInt32), 4u);
    EXPECT_EQ (sizeof (VstInt16), 2u);
    EXPECT_EQ (sizeof (VstInt64), 8u);
    EXPECT_EQ (kEffectMagic, 0x56737450);

    // The callback types are plain C function pointers with the dispatcher's argument list.
    using Dispatcher = VstIntPtr (*) (AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float);
    EXPECT_TRUE ((std::is_same<audioMasterCallback, Dispatcher>::value));
    EXPECT_TRUE ((std::is_same<AEffectDispatcherProc, Dispatcher>::value));
}

// Numbers where a sequential enum could slip: the first and last of each run and those after gaps.
struct NumberRow
{
    const char* name;
    int published;
    int header;
};

// clang-format off
#define NUMBER_ROW(name, published) NumberRow { #name, published, (int) name }

const NumberRow numberRows[] {
    NUMBER_ROW (effOpen, 0), NUMBER_ROW (effGetParamName, 8), NUMBER_ROW (effSetSampleRate, 10),
    NUMBER_ROW (effMainsChanged, 12), NUMBER_ROW (effEditGetRect, 13), NUMBER_ROW (effEditOpen, 14),
    NUMBER_ROW (effEditClose, 15), NUMBER_ROW (effEditIdle, 19), NUMBER_ROW (effIdentify, 22),
    NUMBER_ROW (effGetChunk, 23), NUMBER_ROW (effSetChunk, 24), NUMBER_ROW (effProcessEvents, 25),
    NUMBER_ROW (effCanBeAutomated, 26), NUMBER_ROW (effGetProgramNameIndexed, 29),
    NUMBER_ROW (effGetOutputProperties, 34), NUMBER_ROW (effGetPlugCategory, 35),
    NUMBER_ROW (effSetSpeakerArrangement, 42), NUMBER_ROW (effSetBypass, 44), NUMBER_ROW (effGetEffectName, 45),
    NUMBER_ROW (effGetVendorString, 47), NUMBER_ROW (effGetProductString, 48), NUMBER_ROW (effVendorSpecific, 50),
    NUMBER_ROW (effCanDo, 51), NUMBER_ROW (effGetTailSize, 52), NUMBER_ROW (effIdle, 53),
    NUMBER_ROW (effKeysRequired, 57), NUMBER_ROW (effGetVstVersion, 58), NUMBER_ROW (effBeginSetProgram, 67),
    NUMBER_ROW (effGetSpeakerArrangement, 69), NUMBER_ROW (effShellGetNextPlugin, 70),
    NUMBER_ROW (effStartProcess, 71), NUMBER_ROW (effStopProcess, 72), NUMBER_ROW (effSetProcessPrecision, 77),
    NUMBER_ROW (effGetNumMidiOutputChannels, 79),
    NUMBER_ROW (audioMasterAutomate, 0), NUMBER_ROW (audioMasterCurrentId, 2), NUMBER_ROW (audioMasterPinConnected, 4),
    NUMBER_ROW (audioMasterWantMidi, 6), NUMBER_ROW (audioMasterGetTime, 7), NUMBER_ROW (audioMasterProcessEvents, 8),
    NUMBER_ROW (audioMasterIOChanged, 13), NUMBER_ROW (audioMasterSizeWindow, 15),
    NUMBER_ROW (audioMasterGetCurrentProcessLevel, 23), NUMBER_ROW (audioMasterGetAutomationState, 24),
    NUMBER_ROW (audioMasterGetVendorString, 32), NUMBER_ROW (audioMasterCanDo, 37),
    NUMBER_ROW (audioMasterGetDirectory, 41), NUMBER_ROW (audioMasterUpdateDisplay, 42),
    NUMBER_ROW (audioMasterBeginEdit, 43), NUMBER_ROW (audioMasterEndEdit, 44),
    NUMBER_ROW (effFlagsHasEditor, 1), NUMBER_ROW (effFlagsCanReplacing, 16), NUMBER_ROW (effFlagsProgramChunks, 32),
    NUMBER_ROW (effFlagsIsSynth, 256), NUMBER_ROW (effFlagsNoSoundInStop, 512),
    NUMBER_ROW (effFlagsCanDoubleReplacing, 4096),
    NUMBER_ROW (kVstMidiType, 1), NUMBER_ROW (kVstSysExType, 6),
    NUMBER_ROW (kPlugCategSynth, 2), NUMBER_ROW (kPlugCategShell, 10), NUMBER_ROW (kPlugCategMaxCount, 12),
    NUMBER_ROW (kVstSmpte30dfps, 5), NUMBER_ROW (kVstSmpte239fps, 10), NUMBER_ROW (kVstSmpte60fps, 13),
    NUMBER_ROW (kVstTransportPlaying, 2), NUMBER_ROW (kVstAutomationWriting, 64), NUMBER_ROW (kVstNanosValid, 256),
    NUMBER_ROW (kVstSmpteValid, 16384),
    NUMBER_ROW (kVstPinIsStereo, 2), NUMBER_ROW (kVstPinUseSpeaker, 4),
    NUMBER_ROW (kSpeakerArrUserDefined, -2), NUMBER_ROW (kSpeakerArrEmpty, -1), NUMBER_ROW (kSpeakerArrStereo, 1),
    NUMBER_ROW (kSpeakerArr30Cine, 6), NUMBER_ROW (kSpeakerArr50, 14), NUMBER_ROW (kSpeakerArr71Music, 23),
    NUMBER_ROW (kSpeakerArr102, 28),
    NUMBER_ROW (kSpeakerL, 1), NUMBER_ROW (kSpeakerS, 9), NUMBER_ROW (kSpeakerSl, 10), NUMBER_ROW (kSpeakerLfe2, 19),
    NUMBER_ROW (kVstMaxProgNameLen, 24), NUMBER_ROW (kVstMaxParamStrLen, 8), NUMBER_ROW (kVstMaxVendorStrLen, 64),
    NUMBER_ROW (kVstMaxProductStrLen, 64), NUMBER_ROW (kVstMaxEffectNameLen, 32),
    NUMBER_ROW (kVstProcessPrecision64, 1),
};

#undef NUMBER_ROW
// clang-format on

TEST (Vst2Abi, OpcodesFlagsAndEnumeratorsHaveThePublishedValues)
{
    for (const auto& row : numberRows)
        EXPECT_EQ (row.header, row.published) << row.name;
}

//==============================================================================
/** An engine DLL loaded for the test, and the layout it reports. */
class EngineLayout : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        const char* dir = std::getenv ("PROJECT_ENGINE_DIR");
        ASSERT_NE (dir, nullptr) << "PROJECT_ENGINE_DIR must name the folder of the built engine DLLs";

        std::string path = dir;

        if (! path.empty() && path.back() != '\\' && path.back() != '/')
            path += '\\';

        path += GetParam();
        module = LoadLibraryA (path.c_str());
        ASSERT_NE (module, nullptr) << "cannot load " << path << " (error " << GetLastError() << ")";

        auto getControl = reinterpret_cast<TestEngineControlProc> (
            reinterpret_cast<void*> (GetProcAddress (module, TEST_ENGINE_CONTROL_EXPORT)));
        ASSERT_NE (getControl, nullptr) << path << " has no " << TEST_ENGINE_CONTROL_EXPORT << " export";
        control = getControl();
        ASSERT_NE (control, nullptr);
    }

    void TearDown() override
    {
        if (module != nullptr)
            FreeLibrary (module);
    }

    HMODULE module = nullptr;
    const TestEngineControlApi* control = nullptr;
};

TEST_P (EngineLayout, ReportsTheWin64LayoutOfEveryStructure)
{
    ASSERT_EQ (control->version, TestEngineControlVersion);

    const TestEngineAbiEntry* entries = nullptr;
    const int count = control->abiLayout (&entries);
    ASSERT_NE (entries, nullptr);

    std::map<std::string, int> reported;

    for (int i = 0; i < count; ++i)
        reported[entries[i].name] = entries[i].value;

    for (const auto& row : layoutRows)
    {
        auto found = reported.find (row.name);

        if (found == reported.end())
        {
            ADD_FAILURE() << GetParam() << " does not report " << row.name;
            continue;
        }

        EXPECT_EQ (found->second, row.win64) << GetParam() << ": " << row.name;
        reported.erase (found);
    }

    for (const auto& extra : reported)
        ADD_FAILURE() << GetParam() << " reports " << extra.first << ", which this test does not know";
}

INSTANTIATE_TEST_SUITE_P (Vst2Abi, EngineLayout,
                          testing::Values ("KorvathenX64.dll", "PellamX64.dll", "BrevolaX64.dll", "TolmarX64.dll",
                                           "QuendorX64.dll", "SolventrixX64.dll", "MirrowfaneX64.dll",
                                           "ShellX64.dll", "NullEffectX64.dll"),
                          [] (const testing::TestParamInfo<const char*>& info)
                          {
                              std::string name = info.param;
                              return name.substr (0, name.find ('.'));
                          });
} // namespace
