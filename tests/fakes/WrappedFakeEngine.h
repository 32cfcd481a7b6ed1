#pragma once

#include "FakeEngineInstance.h"
#include "WrapperProcessor.h"

#include <memory>
#include <utility>

/** A WrapperProcessor around a FakeEngineInstance, with the fake and its call log kept at hand. The
    processor owns the fake; the log is shared, so it can still be read after the processor is gone. */
struct WrappedFakeEngine
{
    /** Around a fresh fake with these buses as the engine created them. */
    explicit WrappedFakeEngine (const FakeEngineInstance::BusesProperties& engineBuses)
        : WrappedFakeEngine (std::make_unique<FakeEngineInstance> (engineBuses))
    {
    }

    /** Around a fake that the test has set up first. */
    explicit WrappedFakeEngine (std::unique_ptr<FakeEngineInstance> fake)
        : engine (*fake), log (fake->log), processor (std::make_unique<WrapperProcessor> (std::move (fake)))
    {
    }

    FakeEngineInstance& engine;
    std::shared_ptr<FakeEngineInstance::CallLog> log;
    std::unique_ptr<WrapperProcessor> processor;
};
