// The VST2 entry points. JUCE looks for "VSTPluginMain" first and then for "main".

#include "EngineConfig.h"
#include "EngineInstance.h"
#include "EngineLog.h"
#include "InstanceRegistry.h"
#include "TestEngineControl.h"

namespace
{
/** The shell's sub-instrument the host asks for, or null for the shell itself. */
const EngineConfig* requestedShellInstrument (audioMasterCallback host, const LibraryConfig& library)
{
    if (host == nullptr)
        return nullptr;

    // No instance exists yet, so the query is logged without one.
    TestEngineLogEntry entry {};
    entry.kind = TestEngineLogHostCall;
    entry.opcode = audioMasterCurrentId;
    auto& log = EngineLog::instance();
    const uint64_t sequence = log.add (entry);
    const auto id = (int32_t) host (nullptr, audioMasterCurrentId, 0, 0, nullptr, 0.0f);
    log.finish (sequence, id);

    for (int i = 0; i < library.numShellInstruments; ++i)
        if (id != 0 && library.shellInstruments[i].uniqueId == id)
            return &library.shellInstruments[i];

    return nullptr;
}

AEffect* createEffect (audioMasterCallback host)
{
    const auto& library = libraryConfig();
    auto& registry = InstanceRegistry::instance();
    std::shared_ptr<EngineInstance> created;

    switch (library.entryKind)
    {
        case EntryKind::nullEffect:
            return nullptr;

        case EntryKind::instrument:
            created = registry.create (library.main, host, nullptr, 0);
            break;

        case EntryKind::shell:
            if (const auto* instrument = requestedShellInstrument (host, library))
                created = registry.create (*instrument, host, nullptr, 0);
            else
                created = registry.create (library.main, host, library.shellInstruments, library.numShellInstruments);
            break;
    }

    const int64_t width = registry.defaultOption (TestEngineOptionCreationSizeRequestWidth);
    const int64_t height = registry.defaultOption (TestEngineOptionCreationSizeRequestHeight);

    // A size request before the host has attached itself to the effect (the host only learns of
    // the effect when this returns); the engine's own rectangle stays as it is.
    if (width > 0 && height > 0)
        created->callHost (audioMasterSizeWindow, (int32_t) width, height, 0.0f, false);

    return created->effect();
}
} // namespace

extern "C" __declspec (dllexport) AEffect* VSTCALLBACK VSTPluginMain (audioMasterCallback host)
{
    return createEffect (host);
}

// C++ reserves the name main for the program's entry, so the export gets its name from the
// assembler label instead.
extern "C" __declspec (dllexport) AEffect* VSTCALLBACK legacyVstMain (audioMasterCallback host) __asm__ ("main");

extern "C" AEffect* VSTCALLBACK legacyVstMain (audioMasterCallback host)
{
    return createEffect (host);
}
