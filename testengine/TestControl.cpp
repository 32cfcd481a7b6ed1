// The "TestEngineControl" export: the test controls of TestEngineControl.h over InstanceRegistry.

#include "EngineConfig.h"
#include "EngineInstance.h"
#include "EngineLog.h"
#include "InstanceRegistry.h"
#include "TestEngineControl.h"

#include <condition_variable>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace
{
// Checks an effect pointer against the registry and returns a shared owner, or null. Callers keep
// that owner for the length of their call, so the instance is not destroyed under them if it is
// closed on another thread meanwhile.
std::shared_ptr<EngineInstance> live (const void* effect)
{
    return effect != nullptr ? InstanceRegistry::instance().find (effect) : nullptr;
}

// Gives the height for every option other than the width, so the answer has meaning only for the
// two size options.
int64_t configuredEditorSize (int option, const EngineConfig& config)
{
    return option == TestEngineOptionEditorWidth ? config.editorWidth : config.editorHeight;
}

bool isSizeOption (int option)
{
    return option == TestEngineOptionEditorWidth || option == TestEngineOptionEditorHeight;
}

//==============================================================================
/** Host calls running on threads of their own, by ticket. */
class HostCallThreads
{
public:
    static HostCallThreads& instance()
    {
        static HostCallThreads threads;
        return threads;
    }

    ~HostCallThreads()
    {
        // NOTE: this runs when the DLL unloads; joining a thread there can deadlock on the loader
        // lock, so threads a test never finished are let go instead of ending in std::terminate.
        for (auto& job : jobs)
            if (job.second->thread.joinable())
                job.second->thread.detach();
    }

    // Registers the job under a new ticket, then starts its thread. Tickets count up from 1, which
    // leaves 0 free for startHostCall to mean failure. The map lock covers only the number and the
    // insertion, not the host call.
    int32_t start (std::shared_ptr<EngineInstance> instance, int32_t opcode, int32_t index, int64_t value, float opt)
    {
        auto job = std::make_shared<Job>();
        int32_t ticket;

        {
            const std::lock_guard<std::mutex> guard (lock);
            ticket = ++lastTicket;
            jobs[ticket] = job;
        }

        // The thread owns job and instance through its captures, so both last as long as the host
        // call takes, even if the effect is closed meanwhile.
        job->thread = std::thread ([job, instance, opcode, index, value, opt]
        {
            const int64_t result = instance->callHost (opcode, index, value, opt, true);
            // Taken only after callHost has returned, so finish can time out while the host is
            // still busy.
            const std::lock_guard<std::mutex> guard (job->lock);
            job->result = result;
            job->done = true;
            job->changed.notify_all();
        });

        return ticket;
    }

    // Looks the job up, waits for its answer, then joins the thread and removes the ticket.
    // Returning 0 leaves result untouched and covers both an unknown ticket and a call still
    // running: once ticket 1 has been finished, asking for it again gives 0 at once.
    int32_t finish (int32_t ticket, int32_t timeoutMs, int64_t* result)
    {
        std::shared_ptr<Job> job;

        {
            // Released before the wait, since waiting under this lock would block start and finish
            // for all other tickets.
            const std::lock_guard<std::mutex> guard (lock);
            auto found = jobs.find (ticket);

            if (found == jobs.end())
                return 0;

            job = found->second;
        }

        {
            std::unique_lock<std::mutex> guard (job->lock);

            // The predicate handles a call that was done before the wait began as well as spurious
            // wake-ups. A timeout of 0 or less only polls.
            if (! job->changed.wait_for (guard, std::chrono::milliseconds (timeoutMs < 0 ? 0 : timeoutMs),
                                         [&job] { return job->done; }))
                return 0;

            if (result != nullptr)
                *result = job->result;
        }

        // done is set shortly before the thread ends, so the join is brief. It has to come before
        // the job goes: destroying a std::thread that is still joinable ends in std::terminate.
        job->thread.join();
        const std::lock_guard<std::mutex> guard (lock);
        jobs.erase (ticket);
        return 1;
    }

private:
    // Shared by the map and the running thread. Its lock guards done and result, while the lock of
    // HostCallThreads guards the map and the ticket counter.
    struct Job
    {
        std::thread thread;
        std::mutex lock;
        std::condition_variable changed;
        bool done = false;
        int64_t result = 0;
    };

    std::mutex lock;
    std::map<int32_t, std::shared_ptr<Job>> jobs;
    int32_t lastTicket = 0;
};

//==============================================================================
int32_t instanceCount()
{
    return InstanceRegistry::instance().count();
}

// The returned pointer does not keep the instance alive; each control that takes it looks it up
// again through live.
void* instanceAt (int32_t position)
{
    auto instance = InstanceRegistry::instance().at (position);
    return instance != nullptr ? instance->effect() : nullptr;
}

int32_t instanceSerial (const void* effect)
{
    auto instance = live (effect);
    return instance != nullptr ? instance->serial() : 0;
}

int32_t readLog (int32_t serial, uint64_t afterSequence, TestEngineLogEntry* entries, int32_t maxEntries)
{
    return EngineLog::instance().read (serial, afterSequence, entries, maxEntries);
}

void clearLog()
{
    EngineLog::instance().clear();
}

// Blocks until the host has answered. Should the effect be closed during the call, the local owner
// keeps the object in existence until the return.
int64_t callHost (void* effect, int32_t opcode, int32_t index, int64_t value, float opt)
{
    auto instance = live (effect);
    return instance != nullptr ? instance->callHost (opcode, index, value, opt, true) : 0;
}

int32_t startHostCall (void* effect, int32_t opcode, int32_t index, int64_t value, float opt)
{
    auto instance = live (effect);
    return instance != nullptr ? HostCallThreads::instance().start (std::move (instance), opcode, index, value, opt) : 0;
}

int32_t finishHostCall (int32_t ticket, int32_t timeoutMs, int64_t* result)
{
    return HostCallThreads::instance().finish (ticket, timeoutMs, result);
}

void setOption (void* effect, int32_t option, int64_t value)
{
    // Only a null effect means the defaults. A pointer that is not live changes nothing, neither
    // an instance nor the defaults.
    if (effect == nullptr)
    {
        InstanceRegistry::instance().setDefaultOption (option, value);
        return;
    }

    if (auto instance = live (effect))
        instance->setOption (option, value);
}

int64_t getOption (void* effect, int32_t option)
{
    if (effect == nullptr)
    {
        const int64_t value = InstanceRegistry::instance().defaultOption (option);
        return value == EngineInstance::unsetOption ? configuredEditorSize (option, libraryConfig().main) : value;
    }

    auto instance = live (effect);

    if (instance == nullptr)
        return 0;

    // unsetOption marks a size that was never set and is replaced by the configured one here.
    // isSizeOption keeps other options from getting an editor height; their stored value is
    // returned as it is.
    const int64_t value = instance->option (option);
    return value == EngineInstance::unsetOption && isSizeOption (option) ? configuredEditorSize (option, instance->config())
                                                                         : value;
}

void holdNextCall (void* effect, int32_t opcode)
{
    if (auto instance = live (effect))
        instance->holdNextCall (opcode);
}

int32_t waitUntilHeld (void* effect, int32_t timeoutMs)
{
    auto instance = live (effect);
    return instance != nullptr && instance->waitUntilHeld (timeoutMs) ? 1 : 0;
}

// Has to be called from a thread other than the held one, which is stopped inside the engine.
void releaseHeld (void* effect)
{
    if (auto instance = live (effect))
        instance->releaseHeld();
}

void* editorWindow (void* effect)
{
    auto instance = live (effect);
    return instance != nullptr ? instance->editorWindow() : nullptr;
}

//==============================================================================
#define SIZE_OF(type) { #type, (int32_t) sizeof (type) }
// Adjacent literals are joined at compile time, so OFFSET_OF (AEffect, magic) yields the name
// "AEffect.magic" beside its offset. Name and number come from the same spelling and cannot drift
// apart.
#define OFFSET_OF(type, field) { #type "." #field, (int32_t) offsetof (type, field) }

// The compiler computes every number, so the table reflects the packing and pointer size this DLL
// was built with. A test can compare it by name with its own layout.
const TestEngineAbiEntry abiEntries[] {
    SIZE_OF (AEffect),
    OFFSET_OF (AEffect, magic),
    OFFSET_OF (AEffect, dispatcher),
    OFFSET_OF (AEffect, process),
    OFFSET_OF (AEffect, setParameter),
    OFFSET_OF (AEffect, getParameter),
    OFFSET_OF (AEffect, numPrograms),
    OFFSET_OF (AEffect, numParams),
    OFFSET_OF (AEffect, numInputs),
    OFFSET_OF (AEffect, numOutputs),
    OFFSET_OF (AEffect, flags),
    OFFSET_OF (AEffect, resvd1),
    OFFSET_OF (AEffect, resvd2),
    OFFSET_OF (AEffect, initialDelay),
    OFFSET_OF (AEffect, realQualities),
    OFFSET_OF (AEffect, offQualities),
    OFFSET_OF (AEffect, ioRatio),
    OFFSET_OF (AEffect, object),
    OFFSET_OF (AEffect, user),
    OFFSET_OF (AEffect, uniqueID),
    OFFSET_OF (AEffect, version),
    OFFSET_OF (AEffect, processReplacing),
    OFFSET_OF (AEffect, processDoubleReplacing),
    OFFSET_OF (AEffect, future),
    SIZE_OF (ERect),
    OFFSET_OF (ERect, top),
    OFFSET_OF (ERect, left),
    OFFSET_OF (ERect, bottom),
    OFFSET_OF (ERect, right),
    SIZE_OF (VstEvent),
    OFFSET_OF (VstEvent, type),
    OFFSET_OF (VstEvent, byteSize),
    OFFSET_OF (VstEvent, deltaFrames),
    OFFSET_OF (VstEvent, flags),
    OFFSET_OF (VstEvent, data),
    SIZE_OF (VstEvents),
    OFFSET_OF (VstEvents, numEvents),
    OFFSET_OF (VstEvents, reserved),
    OFFSET_OF (VstEvents, events),
    SIZE_OF (VstMidiEvent),
    OFFSET_OF (VstMidiEvent, type),
    OFFSET_OF (VstMidiEvent, byteSize),
    OFFSET_OF (VstMidiEvent, deltaFrames),
    OFFSET_OF (VstMidiEvent, flags),
    OFFSET_OF (VstMidiEvent, noteLength),
    OFFSET_OF (VstMidiEvent, noteOffset),
    OFFSET_OF (VstMidiEvent, midiData),
    OFFSET_OF (VstMidiEvent, detune),
    OFFSET_OF (VstMidiEvent, noteOffVelocity),
    OFFSET_OF (VstMidiEvent, reserved1),
    OFFSET_OF (VstMidiEvent, reserved2),
    SIZE_OF (VstMidiSysexEvent),
    OFFSET_OF (VstMidiSysexEvent, dumpBytes),
    OFFSET_OF (VstMidiSysexEvent, resvd1),
    OFFSET_OF (VstMidiSysexEvent, sysexDump),
    OFFSET_OF (VstMidiSysexEvent, resvd2),
    SIZE_OF (VstTimeInfo),
    OFFSET_OF (VstTimeInfo, samplePos),
    OFFSET_OF (VstTimeInfo, sampleRate),
    OFFSET_OF (VstTimeInfo, nanoSeconds),
    OFFSET_OF (VstTimeInfo, ppqPos),
    OFFSET_OF (VstTimeInfo, tempo),
    OFFSET_OF (VstTimeInfo, barStartPos),
    OFFSET_OF (VstTimeInfo, cycleStartPos),
    OFFSET_OF (VstTimeInfo, cycleEndPos),
    OFFSET_OF (VstTimeInfo, timeSigNumerator),
    OFFSET_OF (VstTimeInfo, timeSigDenominator),
    OFFSET_OF (VstTimeInfo, smpteOffset),
    OFFSET_OF (VstTimeInfo, smpteFrameRate),
    OFFSET_OF (VstTimeInfo, samplesToNextClock),
    OFFSET_OF (VstTimeInfo, flags),
    SIZE_OF (VstPinProperties),
    OFFSET_OF (VstPinProperties, label),
    OFFSET_OF (VstPinProperties, flags),
    OFFSET_OF (VstPinProperties, arrangementType),
    OFFSET_OF (VstPinProperties, shortLabel),
    OFFSET_OF (VstPinProperties, future),
    SIZE_OF (VstSpeakerProperties),
    OFFSET_OF (VstSpeakerProperties, azimuth),
    OFFSET_OF (VstSpeakerProperties, name),
    OFFSET_OF (VstSpeakerProperties, type),
    OFFSET_OF (VstSpeakerProperties, future),
    SIZE_OF (VstSpeakerArrangement),
    OFFSET_OF (VstSpeakerArrangement, type),
    OFFSET_OF (VstSpeakerArrangement, numChannels),
    OFFSET_OF (VstSpeakerArrangement, speakers),
};

#undef SIZE_OF
#undef OFFSET_OF

// Null entries asks for the length alone. The table is static, so the pointer stays valid while
// the DLL is loaded.
int32_t abiLayout (const TestEngineAbiEntry** entries)
{
    if (entries != nullptr)
        *entries = abiEntries;

    return (int32_t) (sizeof (abiEntries) / sizeof (abiEntries[0]));
}

// Initialised by position, so the order must follow TestEngineControlApi. No two slots share a
// function type, so a misplaced function does not compile.
const TestEngineControlApi api {
    TestEngineControlVersion,
    &instanceCount,
    &instanceAt,
    &instanceSerial,
    &readLog,
    &clearLog,
    &callHost,
    &startHostCall,
    &finishHostCall,
    &setOption,
    &getOption,
    &holdNextCall,
    &waitUntilHeld,
    &releaseHeld,
    &editorWindow,
    &abiLayout,
};
} // namespace

// extern "C" keeps the name unmangled, so that GetProcAddress finds it by
// TEST_ENGINE_CONTROL_EXPORT. The table is constant and shared by all callers.
extern "C" __declspec (dllexport) const TestEngineControlApi* TestEngineControl()
{
    return &api;
}
