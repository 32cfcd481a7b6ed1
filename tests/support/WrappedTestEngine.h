#pragma once

#include "EngineControl.h"
#include "WrapperProcessor.h"

#include <memory>
#include <string>

/** A WrapperProcessor around a real instance of a built test engine, made as the loader makes it,
    with the engine's test controls and the engine instance at hand. Members are destroyed in the
    reverse order: the processor (and with it the engine instance) before the DLL is let go. */
struct WrappedTestEngine
{
    /** Loads e.g. "KorvathenX64.dll" at the loader's 44100 Hz / 512 samples. When no instance can be
        made, processor and engine stay null (the control may still be available). */
    explicit WrappedTestEngine (const std::string& fileName);

    /** Whether the processor exists and the engine's test controls are reachable. */
    bool isReady() const { return processor != nullptr && control.isAvailable() && serial != 0; }

    /** The engine's log entries of this instance after afterSequence. */
    std::vector<TestEngineLogEntry> log (uint64_t afterSequence = 0) const
    {
        return control.log (serial, afterSequence);
    }

    EngineControl control;
    /** Owned by the processor. */
    juce::AudioPluginInstance* engine = nullptr;
    std::unique_ptr<WrapperProcessor> processor;
    /** The engine's serial of this instance. */
    int serial = 0;
};
