#pragma once

#include <cstdint>

/** How an engine names and groups its parameters. */
enum class ParameterLayout
{
    plain,            ///< "Cutoff 1", "Resonance 1", ... cycling through a few kinds
    globalsAndLayers  ///< 24 global parameters, then four layers of 300 ("L1 Osc 01 Pitch", ...)
};

/** An effCanDo answer, as the interface defines them. */
enum class CanDo : int32_t
{
    no = -1,
    unknown = 0,
    yes = 1
};

/** Everything that tells one test engine from another. One DLL is built per configuration. */
struct EngineConfig
{
    const char* effectName;     ///< effGetEffectName
    const char* productString;  ///< effGetProductString
    const char* vendorString;   ///< effGetVendorString
    int32_t vendorVersion;      ///< effGetVendorVersion and AEffect::version
    int32_t uniqueId;           ///< AEffect::uniqueID
    int32_t numParams;
    int32_t numPrograms;
    ParameterLayout parameterLayout;
    bool hasEditor;
    bool programChunks;         ///< state as effGetChunk/effSetChunk rather than parameter values
    bool canReplacing;
    bool canDoubleReplacing;
    bool noSoundInStop;
    CanDo receiveMidi;          ///< "receiveVstMidiEvent"
    CanDo sendMidi;             ///< "sendVstMidiEvent"
    CanDo mpe;                  ///< "MPE"
    CanDo viewDpiScaling;       ///< "supportsViewDpiScaling"
    CanDo bypass;               ///< "bypass"
    int32_t latencySamples;     ///< AEffect::initialDelay
    int32_t tailSamples;        ///< effGetTailSize
    int16_t editorWidth;        ///< effEditGetRect, in the engine's (physical) pixels
    int16_t editorHeight;
    uint32_t editorColour;      ///< 0xRRGGBB background of the editor window
    const char* programPrefix;  ///< factory program names: "<prefix> <number>"
};

/** What the library's entry point hands out. */
enum class EntryKind
{
    instrument,  ///< always the library's one instrument
    nullEffect,  ///< nothing: the entry point answers null
    shell        ///< a shell that holds several instruments, chosen through audioMasterCurrentId
};

/** The configuration of the whole DLL; selected at build time by TEST_ENGINE_LIBRARY. */
struct LibraryConfig
{
    EntryKind entryKind;
    EngineConfig main;                   ///< the instrument, or the shell itself
    const EngineConfig* shellInstruments; ///< for a shell: the instruments it holds
    int numShellInstruments;
};

/** The configuration this DLL was built with. */
const LibraryConfig& libraryConfig();

/** A four-character code as a unique ID, first character in the highest byte. */
constexpr int32_t fourCharCode (const char (&code)[5])
{
    return (int32_t) (((uint32_t) (uint8_t) code[0] << 24) | ((uint32_t) (uint8_t) code[1] << 16)
                      | ((uint32_t) (uint8_t) code[2] << 8) | (uint32_t) (uint8_t) code[3]);
}
