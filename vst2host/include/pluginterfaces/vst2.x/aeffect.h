// Our own description of the VST 2.4 plug-in binary interface: the effect record, its calling
// convention and the basic opcodes. Written from the published numbers and layouts.
//
// JUCE's VST2 host includes this file inside `namespace Vst2 { ... }`, so it includes nothing, uses
// no names outside itself and declares only plain (non-scoped) names. Names that the 2.4 interface
// marks deprecated are offered under their plain names as well, because hosts still use them.
// aeffectx.h adds the extended interface and needs this file first.

#ifndef PROJECT_VST2_AEFFECT_H
#define PROJECT_VST2_AEFFECT_H

// Effect and host callbacks use the C calling convention (the only one on Win64, explicit on Win32).
#ifndef VSTCALLBACK
 #if defined(_WIN32)
  #define VSTCALLBACK __cdecl
 #else
  #define VSTCALLBACK
 #endif
#endif

// Layouts below are those of 8-byte packing, whatever the including file has set.
#pragma pack(push, 8)

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;

/** Integer as wide as a pointer: dispatcher values and results, reserved pointer fields. */
#if defined(_WIN64) || (defined(__SIZEOF_POINTER__) && __SIZEOF_POINTER__ == 8)
typedef long long VstIntPtr;
#else
typedef int VstIntPtr;
#endif

struct AEffect;

/** The host callback the engine receives in its entry point and calls for everything it asks of
    the host. */
typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);

/** The effect's command entry: every opcode below goes through it. */
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);

/** Renders sampleFrames frames; inputs and outputs hold one pointer per channel. */
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);

/** Double-precision rendering, same contract as AEffectProcessProc. */
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);

/** Sets a parameter to a normalised value in [0, 1]. */
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);

/** Reads a parameter's normalised value. */
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

/** The value every effect record carries in `magic`: the characters 'VstP'. */
enum { kEffectMagic = 0x56737450 };

/** The record an engine's entry point returns; the host reads its fields and calls its functions.
    On Win64 it is 192 bytes. */
struct AEffect
{
    VstInt32 magic;                                 ///< kEffectMagic
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;                     ///< accumulating render (deprecated in 2.4)
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;                                 ///< VstAEffectFlags
    VstIntPtr resvd1;                               ///< reserved for the host, 0
    VstIntPtr resvd2;                               ///< reserved for the host, 0
    VstInt32 initialDelay;                          ///< latency in samples
    VstInt32 realQualities;                         ///< unused (deprecated)
    VstInt32 offQualities;                          ///< unused (deprecated)
    float ioRatio;                                  ///< unused (deprecated)
    void* object;                                   ///< the engine's own object
    void* user;                                     ///< free for the engine's use
    VstInt32 uniqueID;                              ///< the plug-in's four-character identifier
    VstInt32 version;
    AEffectProcessProc processReplacing;            ///< render that overwrites the outputs
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];                                ///< reserved, zero
};

/** Bits of AEffect::flags. */
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1,                       ///< deprecated
    effFlagsHasVu = 1 << 2,                         ///< deprecated
    effFlagsCanMono = 1 << 3,                       ///< deprecated
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsExtIsAsync = 1 << 10,                   ///< deprecated
    effFlagsExtHasBuffer = 1 << 11,                 ///< deprecated
    effFlagsCanDoubleReplacing = 1 << 12
};

/** Dispatcher opcodes of the basic interface (0-24); aeffectx.h continues at 25. */
enum AEffectOpcodes
{
    effOpen = 0,
    effClose,               ///< the effect is released; nothing may touch it afterwards
    effSetProgram,          ///< value: program index
    effGetProgram,          ///< returns the current program index
    effSetProgramName,      ///< ptr: name, at most kVstMaxProgNameLen bytes with the NUL
    effGetProgramName,      ///< ptr: buffer for the current program's name
    effGetParamLabel,       ///< index: parameter; ptr: buffer for its unit ("dB")
    effGetParamDisplay,     ///< index: parameter; ptr: buffer for its value as text
    effGetParamName,        ///< index: parameter; ptr: buffer for its name
    effGetVu,               ///< deprecated
    effSetSampleRate,       ///< opt: sample rate
    effSetBlockSize,        ///< value: largest block size
    effMainsChanged,        ///< value: 1 when processing resumes, 0 when it is suspended
    effEditGetRect,         ///< ptr: ERect** that receives the editor rectangle
    effEditOpen,            ///< ptr: parent window (HWND on Windows)
    effEditClose,
    effEditDraw,            ///< deprecated
    effEditMouse,           ///< deprecated
    effEditKey,             ///< deprecated
    effEditIdle,
    effEditTop,             ///< deprecated
    effEditSleep,           ///< deprecated
    effIdentify,            ///< deprecated
    effGetChunk,            ///< index: 0 bank, 1 program; ptr: void** receiving the data; returns its size
    effSetChunk             ///< index: 0 bank, 1 program; value: size; ptr: the data
};

/** Host callback opcodes of the basic interface (0-4); aeffectx.h continues at 6. */
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0,    ///< index: parameter; opt: its new value
    audioMasterVersion,         ///< returns the host's VST version (2400)
    audioMasterCurrentId,       ///< returns the unique ID of the shell sub-plug-in being created
    audioMasterIdle,
    audioMasterPinConnected     ///< deprecated
};

/** Text buffer sizes, NUL included. */
enum VstStringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

/** A rectangle in pixels; 8 bytes. */
struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

#pragma pack(pop)

#endif // PROJECT_VST2_AEFFECT_H
