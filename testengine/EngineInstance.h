#pragma once

#include "EngineConfig.h"
#include "EngineEditor.h"
#include "ParameterCatalog.h"
#include "ProgramBank.h"
#include "Synth.h"

#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/** Number of slots of the per-instance settings, indexed by TestEngineOption. */
constexpr int engineOptionSlots = 11;

/** One effect: the AEffect record a host holds, and the instrument behind it. Created by the
    entry point through InstanceRegistry and released by effClose. */
class EngineInstance
{
public:
    /** Settings of an instance (TestEngineOption values); unsetOption leaves a slot at the
        engine's own default. */
    using Options = std::array<int64_t, engineOptionSlots>;
    static constexpr int64_t unsetOption = INT64_MIN;

    /** shellInstruments is non-null only for a shell's own effect. */
    EngineInstance (const EngineConfig& config, audioMasterCallback host, int32_t serial, const Options& initialOptions,
                    const EngineConfig* shellInstruments, int numShellInstruments);
    ~EngineInstance();

    EngineInstance (const EngineInstance&) = delete;
    EngineInstance& operator= (const EngineInstance&) = delete;

    AEffect* effect() { return &aeffect; }
    int32_t serial() const { return serialNumber; }
    const EngineConfig& config() const { return engineConfig; }

    /** The instance behind an effect the entry point returned; null for null. */
    static EngineInstance* fromEffect (AEffect* effect);

    /** Calls the host (logged as a host call) and returns its answer. When asEngineWould, the
        engine first updates its own state as a real engine does (see TestEngineControlApi). */
    int64_t callHost (int32_t opcode, int32_t index, int64_t value, float opt, bool asEngineWould);

    void setOption (int option, int64_t value);
    int64_t option (int option) const;

    /** See TestEngineControlApi::holdNextCall, waitUntilHeld, releaseHeld. */
    void holdNextCall (int32_t opcode);
    bool waitUntilHeld (int32_t timeoutMs);
    void releaseHeld();

    /** The open editor window, or null. */
    HWND editorWindow() const { return editor.window(); }

private:
    static VstIntPtr VSTCALLBACK dispatcherProc (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    static void VSTCALLBACK processProc (AEffect*, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void VSTCALLBACK processReplacingProc (AEffect*, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void VSTCALLBACK processDoubleReplacingProc (AEffect*, double** inputs, double** outputs, VstInt32 sampleFrames);
    static void VSTCALLBACK setParameterProc (AEffect*, VstInt32 index, float value);
    static float VSTCALLBACK getParameterProc (AEffect*, VstInt32 index);

    VstIntPtr dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt, uint64_t sequence);
    template <typename Sample>
    void process (int kind, Sample** outputs, VstInt32 sampleFrames, bool replace);
    VstIntPtr processEvents (const VstEvents* events);
    VstIntPtr answerText (void* ptr, const char* text, size_t bytes, uint64_t sequence);
    VstIntPtr canDo (const char* text) const;
    int editorSize (int option, int configured) const;
    void holdIfArmed (int32_t opcode);

    const EngineConfig& engineConfig;
    const audioMasterCallback host;
    const int32_t serialNumber;
    const EngineConfig* const shellInstruments;
    const int numShellInstruments;
    int nextShellInstrument = 0;

    AEffect aeffect {};
    ParameterCatalog catalog;
    ProgramBank bank;
    Synth synth;
    EngineEditor editor;
    ERect rect {};
    std::vector<uint8_t> chunk;
    VstSpeakerArrangement inputArrangement {};
    VstSpeakerArrangement outputArrangement {};

    std::array<std::atomic<int64_t>, engineOptionSlots> options;
    std::atomic<bool> bypassed { false };

    static constexpr int32_t noHold = INT32_MIN;
    std::mutex holdLock;
    std::condition_variable holdChanged;
    int32_t armedOpcode = noHold;
    bool held = false;
    bool released = false;
};
