#include "InstanceRegistry.h"

#include "EngineLog.h"
#include "TestEngineControl.h"

#include <algorithm>

InstanceRegistry& InstanceRegistry::instance()
{
    static InstanceRegistry registry;
    return registry;
}

InstanceRegistry::InstanceRegistry()
{
    defaults.fill (0);
    defaults[TestEngineOptionEditorWidth] = EngineInstance::unsetOption;
    defaults[TestEngineOptionEditorHeight] = EngineInstance::unsetOption;
    defaults[TestEngineOptionEditorHasRect] = 1;
}

std::shared_ptr<EngineInstance> InstanceRegistry::create (const EngineConfig& config, audioMasterCallback host,
                                                          const EngineConfig* shellInstruments, int numShellInstruments)
{
    std::shared_ptr<EngineInstance> created;

    {
        const std::lock_guard<std::mutex> guard (lock);
        created = std::make_shared<EngineInstance> (config, host, ++lastSerial, defaults, shellInstruments,
                                                    numShellInstruments);
        live.push_back (created);
    }

    TestEngineLogEntry entry {};
    entry.kind = TestEngineLogCreated;
    entry.instance = created->serial();
    entry.value = config.uniqueId;
    EngineLog::copyText (entry, config.effectName);
    EngineLog::instance().add (entry);
    return created;
}

void InstanceRegistry::remove (EngineInstance* instance)
{
    std::shared_ptr<EngineInstance> last;

    {
        const std::lock_guard<std::mutex> guard (lock);
        auto found = std::find_if (live.begin(), live.end(), [instance] (const auto& p) { return p.get() == instance; });

        if (found == live.end())
            return;

        last = std::move (*found);
        live.erase (found);
    }

    // last goes out of scope here, outside the lock: the instance's destructor may take a while.
}

std::shared_ptr<EngineInstance> InstanceRegistry::find (const void* effect) const
{
    const std::lock_guard<std::mutex> guard (lock);

    for (const auto& instance : live)
        if (instance->effect() == effect)
            return instance;

    return nullptr;
}

std::shared_ptr<EngineInstance> InstanceRegistry::at (int position) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return position >= 0 && position < (int) live.size() ? live[(size_t) position] : nullptr;
}

int InstanceRegistry::count() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) live.size();
}

void InstanceRegistry::setDefaultOption (int option, int64_t value)
{
    const std::lock_guard<std::mutex> guard (lock);

    if (option >= 0 && option < engineOptionSlots)
        defaults[(size_t) option] = value;
}

int64_t InstanceRegistry::defaultOption (int option) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return option >= 0 && option < engineOptionSlots ? defaults[(size_t) option] : 0;
}
