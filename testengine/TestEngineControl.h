/* Test controls of the test engine DLLs.

   Every test engine DLL exports one extra function, "TestEngineControl", besides its VST2 entry
   points. A plain host never calls it and sees a normal VST 2.4 instrument. A test in the same
   process reaches the engine through it, even when the engine was loaded by other code (JUCE's VST2
   host inside our VST3 module):

       HMODULE dll = LoadLibraryW (L"...\\KorvathenX64.dll");  // same file as the host loads
       auto getControl = reinterpret_cast<TestEngineControlProc> (
           reinterpret_cast<void*> (GetProcAddress (dll, TEST_ENGINE_CONTROL_EXPORT)));
       const TestEngineControlApi* control = getControl();

   (The hop through void* keeps -Wextra's cast-function-type quiet.)

   Loading the same file returns the module the host already has loaded, or loads it first. Keep
   that reference for the whole test: JUCE frees the DLL when its last instance goes (between its
   scan and the instance it keeps, for example), and an unloaded DLL loses its log and options.

   Instances are numbered 1, 2, 3 ... in the order the entry point created them since the DLL was
   loaded (the "serial"). Effect pointers are the AEffect* the entry point returned, as void* so
   that this header needs no VST2 header (JUCE's getPlatformSpecificData() gives the same pointer).
   Functions that take an effect do nothing (and answer 0) for a pointer that is no live instance.

   All functions may be called from any thread. The log has its own lock; nothing here holds a lock
   while the engine calls its host or while a call is held. */

#ifndef PROJECT_TEST_ENGINE_CONTROL_H
#define PROJECT_TEST_ENGINE_CONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TEST_ENGINE_CONTROL_EXPORT "TestEngineControl"

enum
{
    TestEngineControlVersion = 1,
    TestEngineLogTextBytes = 64,
    /** The log keeps the newest entries up to this many and drops older ones. */
    TestEngineLogCapacity = 100000
};

/** What a log entry records. Unused fields are 0. */
typedef enum TestEngineLogKind
{
    /** The entry point created an instance: value = uniqueID, text = effect name. The entry's
        instance field is the new serial. */
    TestEngineLogCreated = 1,
    /** effClose released the instance. */
    TestEngineLogClosed = 2,
    /** A dispatcher call: opcode, index, value, opt; result once it returned (finished = 1).
        text: the string the host passed (effCanDo, effSetProgramName) or the string the engine
        answered (names, labels, displays). size: the bytes effSetChunk was given (effGetChunk
        answers its size as the result). */
    TestEngineLogDispatcher = 3,
    /** setParameter: index = parameter, opt = value. getParameter is not logged. */
    TestEngineLogSetParameter = 4,
    /** One event of effProcessEvents: index = deltaFrames, opcode = event type (1 MIDI, 6 sysex),
        data = the MIDI bytes (size = 3), or for sysex size = dumpBytes and data = its first bytes. */
    TestEngineLogMidiEvent = 5,
    /** processReplacing: index = sampleFrames, opt = the largest absolute output sample. */
    TestEngineLogProcessReplacing = 6,
    /** processDoubleReplacing: as TestEngineLogProcessReplacing. */
    TestEngineLogProcessDoubleReplacing = 7,
    /** The deprecated accumulating process: as TestEngineLogProcessReplacing. */
    TestEngineLogProcessAccumulating = 8,
    /** The engine called its host: opcode, index, value, opt; result once it returned. Made by
        callHost/startHostCall, by the creation-time size request, and by a shell's
        audioMasterCurrentId query (instance 0: no instance exists yet). */
    TestEngineLogHostCall = 9,
    /** The editor window received a mouse message (WM_MOUSEMOVE ... WM_MOUSEHWHEEL):
        opcode = message, value = wParam, extra = lParam. */
    TestEngineLogEditorMouse = 10
} TestEngineLogKind;

typedef struct TestEngineLogEntry
{
    uint64_t sequence;  /**< 1, 2, 3 ... in recording order, for the whole DLL */
    int32_t kind;       /**< TestEngineLogKind */
    int32_t instance;   /**< serial of the instance, 0 when none */
    uint32_t threadId;  /**< Win32 ID of the calling thread */
    int32_t opcode;
    int32_t index;
    int32_t size;
    int64_t value;
    int64_t extra;
    int64_t result;
    double opt;
    int32_t finished;   /**< 1 once a dispatcher or host call has returned */
    uint8_t data[8];
    char text[TestEngineLogTextBytes]; /**< NUL-terminated, cut to fit */
} TestEngineLogEntry;

/** Settings of an instance. Set with a null effect, they are the defaults that later instances
    start from; the creation-size request is a setting of the whole DLL (effect null only). */
typedef enum TestEngineOption
{
    /** Size effEditGetRect answers, and of the window effEditOpen creates; starts at the
        configured editor size. Changing it does not resize an open window. */
    TestEngineOptionEditorWidth = 1,
    TestEngineOptionEditorHeight = 2,
    /** 0: effEditGetRect gives no rectangle (leaves the pointer alone and answers 0). Default 1. */
    TestEngineOptionEditorHasRect = 3,
    /** Size of the window effEditOpen creates when it should differ from the rectangle; 0 = the
        rectangle's size. */
    TestEngineOptionEditorWindowWidth = 4,
    TestEngineOptionEditorWindowHeight = 5,
    /** 1: the editor window keeps its size when anyone else resizes it. */
    TestEngineOptionEditorRefusesResize = 6,
    /** 1: a callHost of audioMasterSizeWindow leaves the engine's rectangle and window as they are.
        Default 0: like a real engine, the engine first takes the new size as its rectangle and
        resizes its open window (on the window's own thread), then asks the host. */
    TestEngineOptionSizeRequestKeepsRect = 7,
    /** When both are above 0, the entry point sends audioMasterSizeWindow (index = width,
        value = height) on the new effect before returning it, i.e. before the host has attached
        its instance. Whole DLL; stays set until set to 0. */
    TestEngineOptionCreationSizeRequestWidth = 8,
    TestEngineOptionCreationSizeRequestHeight = 9,
    /** 1: the editor window paints nothing but its background colour (no name and size text), so
        that a test can tell every pixel of it from anything painted around it. Read when the
        window opens. Default 0. */
    TestEngineOptionEditorPlainFill = 10
} TestEngineOption;

/** Pseudo-opcode for holdNextCall: hold the next process call of any precision. */
#define TestEngineHoldProcess (-1)

/** One size or field offset of the VST2 interface as the engine was compiled, e.g.
    { "AEffect", 192 } for sizeof, { "AEffect.dispatcher", 8 } for offsetof. */
typedef struct TestEngineAbiEntry
{
    const char* name;
    int32_t value;
} TestEngineAbiEntry;

typedef struct TestEngineControlApi
{
    /** TestEngineControlVersion. */
    int32_t version;

    /** Number of live instances (created and not yet closed). */
    int32_t (*instanceCount) (void);
    /** Live instance by creation order, 0 = the oldest live one; null when out of range. */
    void* (*instanceAt) (int32_t position);
    /** Serial of a live instance, 0 when the pointer is none. */
    int32_t (*instanceSerial) (const void* effect);

    /** Copies log entries with a sequence above afterSequence, of the instance with that serial
        (0 = every instance), oldest first, at most maxEntries of them. Returns how many matched,
        which can be more than it copied (call with maxEntries 0 to count). */
    int32_t (*readLog) (int32_t serial, uint64_t afterSequence, TestEngineLogEntry* entries, int32_t maxEntries);
    /** Empties the log; sequences go on counting. */
    void (*clearLog) (void);

    /** Makes the instance call its host now, on the calling thread, with exactly these arguments
        (ptr null) and returns the host's answer. audioMasterAutomate first stores opt as the
        parameter's value, as the engine's own editor would; for audioMasterSizeWindow see
        TestEngineOptionSizeRequestKeepsRect. */
    int64_t (*callHost) (void* effect, int32_t opcode, int32_t index, int64_t value, float opt);
    /** As callHost, but on a new thread. Returns a ticket (above 0), or 0 when it could not start. */
    int32_t (*startHostCall) (void* effect, int32_t opcode, int32_t index, int64_t value, float opt);
    /** Waits up to timeoutMs for a started call. Returns 1 and stores the host's answer when it
        has returned (the ticket is then used up), 0 while it is still running (ask again). */
    int32_t (*finishHostCall) (int32_t ticket, int32_t timeoutMs, int64_t* result);

    /** Sets or reads a TestEngineOption of an instance, or the defaults for a null effect. */
    void (*setOption) (void* effect, int32_t option, int64_t value);
    int64_t (*getOption) (void* effect, int32_t option);

    /** Arms a hold: the instance's next dispatcher call with this opcode (or its next process
        call, TestEngineHoldProcess) is logged and then waits inside the engine until releaseHeld,
        or 10 seconds at most. One hold per instance; arming again replaces it. */
    void (*holdNextCall) (void* effect, int32_t opcode);
    /** Waits up to timeoutMs until a thread is held. Returns 1 when one is. */
    int32_t (*waitUntilHeld) (void* effect, int32_t timeoutMs);
    /** Lets the held call go on (and disarms a hold not yet reached). */
    void (*releaseHeld) (void* effect);

    /** The HWND of the instance's open editor window, null when none is open. */
    void* (*editorWindow) (void* effect);

    /** Sizes and offsets of the VST2 structures as the engine was compiled; stores the table in
        *entries and returns its length. */
    int32_t (*abiLayout) (const TestEngineAbiEntry** entries);
} TestEngineControlApi;

/** Type of the "TestEngineControl" export. */
typedef const TestEngineControlApi* (*TestEngineControlProc) (void);

#ifdef __cplusplus
}
#endif

#endif /* PROJECT_TEST_ENGINE_CONTROL_H */
