/*
 * Loads an engine instance and takes its raw pointer and serial before ownership moves to the
 * processor, which empties the local pointer.
 */
#include "WrappedTestEngine.h"

#include "EngineLoader.h"
#include "TestEnvironment.h"

#include <utility>

WrappedTestEngine::WrappedTestEngine (const std::string& fileName) : control (testenv::enginePath (fileName))
{
    auto instance = loadTestEngine (fileName);

    if (instance == nullptr)
        return;

    engine = instance.get();
    serial = control.serialOf (*engine);
    processor = std::make_unique<WrapperProcessor> (std::move (instance));
}
