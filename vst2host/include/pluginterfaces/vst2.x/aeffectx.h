// The extended VST 2.x interface: more opcodes, events, time info, pins and speakers.
// Include aeffect.h first; like it, this file includes nothing (JUCE includes both inside
// `namespace Vst2`).

#ifndef PROJECT_VST2_AEFFECTX_H
#define PROJECT_VST2_AEFFECTX_H

#ifndef PROJECT_VST2_AEFFECT_H
 #error "include pluginterfaces/vst2.x/aeffect.h before aeffectx.h"
#endif

#pragma pack(push, 8)

/** Dispatcher opcodes of the extended interface, continuing AEffectOpcodes. */
enum AEffectXOpcodes
{
    effProcessEvents = 25,          ///< ptr: VstEvents* for the next block
    effCanBeAutomated,              ///< index: parameter; returns 1 when it can be automated
    effString2Parameter,            ///< index: parameter; ptr: text to parse
    effGetNumProgramCategories,     ///< deprecated
    effGetProgramNameIndexed,       ///< index: program; value: category (-1); ptr: name buffer; returns 1 on success
    effCopyProgram,                 ///< deprecated
    effConnectInput,                ///< deprecated
    effConnectOutput,               ///< deprecated
    effGetInputProperties,          ///< index: pin; ptr: VstPinProperties*; returns 1 on success
    effGetOutputProperties,         ///< index: pin; ptr: VstPinProperties*; returns 1 on success
    effGetPlugCategory,             ///< returns a VstPlugCategory
    effGetCurrentPosition,          ///< deprecated
    effGetDestinationBuffer,        ///< deprecated
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,       ///< value: input VstSpeakerArrangement*; ptr: output one
    effSetBlockSizeAndSampleRate,   ///< deprecated
    effSetBypass,                   ///< value: 1 bypassed, 0 active
    effGetEffectName,               ///< ptr: buffer of kVstMaxEffectNameLen
    effGetErrorText,                ///< deprecated
    effGetVendorString,             ///< ptr: buffer of kVstMaxVendorStrLen
    effGetProductString,            ///< ptr: buffer of kVstMaxProductStrLen
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,                       ///< ptr: capability text; returns 1 yes, -1 no, 0 unknown
    effGetTailSize,                 ///< returns the tail in samples (0: default, 1: none)
    effIdle,                        ///< deprecated
    effGetIcon,                     ///< deprecated
    effSetViewPosition,             ///< deprecated
    effGetParameterProperties,
    effKeysRequired,                ///< deprecated
    effGetVstVersion,               ///< returns 2400 for a 2.4 plug-in
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,       ///< value: VstSpeakerArrangement** for the input; ptr: for the output
    effShellGetNextPlugin,          ///< ptr: name buffer; returns the next sub-plug-in's unique ID, 0 at the end
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,         ///< value: VstProcessPrecision
    effGetNumMidiInputChannels,
    effGetNumMidiOutputChannels
};

/** Host callback opcodes of the extended interface, continuing AudioMasterOpcodes (5 is unused). */
enum AudioMasterOpcodesX
{
    audioMasterWantMidi = 6,                    ///< deprecated
    audioMasterGetTime,                         ///< returns a VstTimeInfo*
    audioMasterProcessEvents,                   ///< ptr: VstEvents* the engine sends
    audioMasterSetTime,                         ///< deprecated
    audioMasterTempoAt,                         ///< deprecated
    audioMasterGetNumAutomatableParameters,     ///< deprecated
    audioMasterGetParameterQuantization,        ///< deprecated
    audioMasterIOChanged,                       ///< pins or initialDelay changed
    audioMasterNeedIdle,                        ///< deprecated
    audioMasterSizeWindow,                      ///< index: width; value: height; returns 1 when done
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,                 ///< deprecated
    audioMasterGetNextPlug,                     ///< deprecated
    audioMasterWillReplaceOrAccumulate,         ///< deprecated
    audioMasterGetCurrentProcessLevel,          ///< returns a VstProcessLevels value
    audioMasterGetAutomationState,              ///< returns a VstAutomationStates value
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,             ///< deprecated
    audioMasterGetOutputSpeakerArrangement,     ///< deprecated
    audioMasterGetVendorString,                 ///< ptr: buffer of kVstMaxVendorStrLen
    audioMasterGetProductString,                ///< ptr: buffer of kVstMaxProductStrLen
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,                         ///< deprecated
    audioMasterCanDo,                           ///< ptr: capability text
    audioMasterGetLanguage,
    audioMasterOpenWindow,                      ///< deprecated
    audioMasterCloseWindow,                     ///< deprecated
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,                   ///< names, programs or displays changed
    audioMasterBeginEdit,                       ///< index: parameter whose gesture starts
    audioMasterEndEdit,                         ///< index: parameter whose gesture ends
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,                        ///< deprecated
    audioMasterGetChunkFile,                    ///< deprecated
    audioMasterGetInputSpeakerArrangement       ///< deprecated
};

/** Longer text buffer sizes, NUL included. */
enum VstStringConstantsX
{
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

/** Values of VstEvent::type. */
enum VstEventTypes
{
    kVstMidiType = 1,
    kVstAudioType,          ///< deprecated
    kVstVideoType,          ///< deprecated
    kVstParameterType,      ///< deprecated
    kVstTriggerType,        ///< deprecated
    kVstSysExType
};

/** Common head of every event; 32 bytes. */
struct VstEvent
{
    VstInt32 type;          ///< VstEventTypes
    VstInt32 byteSize;      ///< size of the event; senders differ on whether type and byteSize count
    VstInt32 deltaFrames;   ///< offset of the event in the block, in samples
    VstInt32 flags;
    char data[16];
};

/** A block's events. The array is declared with two entries; the sender allocates room for
    numEvents. 32 bytes on Win64 as declared. */
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;     ///< 0
    VstEvent* events[2];
};

/** Bits of VstMidiEvent::flags. */
enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

/** A short MIDI message; 32 bytes. */
struct VstMidiEvent
{
    VstInt32 type;          ///< kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;         ///< VstMidiEventFlags
    VstInt32 noteLength;    ///< in samples, 0 when unknown
    VstInt32 noteOffset;    ///< in samples from the note's start
    char midiData[4];       ///< status and data bytes; the fourth is 0
    char detune;            ///< -64 to 63 cents
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

/** A system-exclusive message; 48 bytes on Win64. */
struct VstMidiSysexEvent
{
    VstInt32 type;          ///< kVstSysExType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;     ///< length of sysexDump
    VstIntPtr resvd1;       ///< 0
    char* sysexDump;
    VstIntPtr resvd2;       ///< 0
};

/** Frame rates of VstTimeInfo::smpteFrameRate. */
enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

/** Bits of VstTimeInfo::flags: transport state, and which optional fields hold values. */
enum VstTimeInfoFlags
{
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

/** The host's transport and timeline, answered to audioMasterGetTime; 88 bytes. */
struct VstTimeInfo
{
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;    ///< VstSmpteFrameRate
    VstInt32 samplesToNextClock;
    VstInt32 flags;             ///< VstTimeInfoFlags
};

/** Answers of effGetPlugCategory. */
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,            ///< a library that holds several plug-ins (effShellGetNextPlugin)
    kPlugCategGenerator,
    kPlugCategMaxCount
};

/** Values of effSetProcessPrecision. */
enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64
};

/** Answers of audioMasterGetAutomationState. */
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff,
    kVstAutomationRead,
    kVstAutomationWrite,
    kVstAutomationReadWrite
};

/** Answers of audioMasterGetCurrentProcessLevel. */
enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser,
    kVstProcessLevelRealtime,
    kVstProcessLevelPrefetch,
    kVstProcessLevelOffline
};

/** Bits of VstPinProperties::flags. */
enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,   ///< this pin and the next form a stereo pair
    kVstPinUseSpeaker = 1 << 2  ///< arrangementType holds a VstSpeakerArrangementType
};

/** What effGetInputProperties and effGetOutputProperties fill in; 128 bytes. */
struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;             ///< VstPinPropertiesFlags
    VstInt32 arrangementType;   ///< VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

/** Speaker positions of VstSpeakerProperties::type. User-defined speakers count down from -1. */
enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0,
    kSpeakerL,
    kSpeakerR,
    kSpeakerC,
    kSpeakerLfe,
    kSpeakerLs,
    kSpeakerRs,
    kSpeakerLc,
    kSpeakerRc,
    kSpeakerS,
    kSpeakerCs = kSpeakerS,
    kSpeakerSl,
    kSpeakerSr,
    kSpeakerTm,
    kSpeakerTfl,
    kSpeakerTfc,
    kSpeakerTfr,
    kSpeakerTrl,
    kSpeakerTrc,
    kSpeakerTrr,
    kSpeakerLfe2
};

/** Channel layouts of VstSpeakerArrangement::type. */
enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo,
    kSpeakerArrStereoSurround,
    kSpeakerArrStereoCenter,
    kSpeakerArrStereoSide,
    kSpeakerArrStereoCLfe,
    kSpeakerArr30Cine,
    kSpeakerArr30Music,
    kSpeakerArr31Cine,
    kSpeakerArr31Music,
    kSpeakerArr40Cine,
    kSpeakerArr40Music,
    kSpeakerArr41Cine,
    kSpeakerArr41Music,
    kSpeakerArr50,
    kSpeakerArr51,
    kSpeakerArr60Cine,
    kSpeakerArr60Music,
    kSpeakerArr61Cine,
    kSpeakerArr61Music,
    kSpeakerArr70Cine,
    kSpeakerArr70Music,
    kSpeakerArr71Cine,
    kSpeakerArr71Music,
    kSpeakerArr80Cine,
    kSpeakerArr80Music,
    kSpeakerArr81Cine,
    kSpeakerArr81Music,
    kSpeakerArr102,
    kNumSpeakerArr
};

/** One speaker of an arrangement; 112 bytes. */
struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;              ///< VstSpeakerType
    char future[28];
};

/** A channel layout. The array is declared with eight speakers; larger layouts are allocated with
    room for numChannels. 904 bytes as declared. */
struct VstSpeakerArrangement
{
    VstInt32 type;              ///< VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

#pragma pack(pop)

#endif // PROJECT_VST2_AEFFECTX_H
