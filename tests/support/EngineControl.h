#pragma once

#include "TestEngineControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace juce
{
class AudioPluginInstance;
}

/** A test's hold on a test engine DLL and its test controls (the "TestEngineControl" export).
    Loads the DLL itself, so that it stays loaded, with its log and options, while JUCE loads and
    frees it around its own instances; keep one for the whole test. Link test_engine_control. */
class EngineControl
{
public:
    /** Loads the DLL at this full Windows path, e.g. testenv::enginePath ("PellamX64.dll"): the
        same file that the code under test loads. */
    explicit EngineControl (const std::string& dllPath);
    ~EngineControl();

    EngineControl (const EngineControl&) = delete;
    EngineControl& operator= (const EngineControl&) = delete;

    /** False when the DLL could not be loaded or has no test controls; nothing else works then. */
    bool isAvailable() const { return controls != nullptr; }

    /** The full control table, for what the helpers below leave out. */
    const TestEngineControlApi& api() const { return *controls; }

    /** The AEffect of a JUCE VST2 instance of the engine; null for an instance of another kind. */
    static void* effectOf (juce::AudioPluginInstance& instance);

    /** The engine's serial for a JUCE VST2 instance, 0 when it is no live instance of this DLL. */
    int serialOf (juce::AudioPluginInstance& instance) const;

    /** Number of live instances of the engine. */
    int instanceCount() const;

    /** Log entries of one instance (serial 0: of all), oldest first, with a sequence above
        afterSequence. */
    std::vector<TestEngineLogEntry> log (int serial = 0, uint64_t afterSequence = 0) const;

    /** The entries of one TestEngineLogKind out of log (serial, afterSequence). */
    std::vector<TestEngineLogEntry> entriesOfKind (int serial, int kind, uint64_t afterSequence = 0) const;

    /** The dispatcher calls with one opcode out of log (serial, afterSequence). */
    std::vector<TestEngineLogEntry> dispatcherCalls (int serial, int opcode, uint64_t afterSequence = 0) const;

    /** The newest sequence logged so far (0 when the log is empty): what a test does next is logged
        after it. */
    uint64_t lastSequence() const;

    /** Empties the log; sequences go on counting. */
    void clearLog() const;

private:
    void* module = nullptr;
    const TestEngineControlApi* controls = nullptr;
};
