#pragma once

#include "EngineInstance.h"

#include <memory>
#include <mutex>
#include <vector>

/** The DLL's live engine instances in creation order, their serial numbers and the settings new
    instances start from. Thread-safe. */
class InstanceRegistry
{
public:
    static InstanceRegistry& instance();

    /** Makes and keeps a new instance; logs its creation. */
    std::shared_ptr<EngineInstance> create (const EngineConfig& config, audioMasterCallback host,
                                            const EngineConfig* shellInstruments, int numShellInstruments);

    /** Lets go of an instance (effClose); it is destroyed once no test thread uses it. */
    void remove (EngineInstance* instance);

    /** The live instance whose effect this is, or null. */
    std::shared_ptr<EngineInstance> find (const void* effect) const;

    /** The live instance at this position in creation order, or null. */
    std::shared_ptr<EngineInstance> at (int position) const;

    int count() const;

    /** Settings later instances start from (and the DLL-wide ones). */
    void setDefaultOption (int option, int64_t value);
    int64_t defaultOption (int option) const;

private:
    InstanceRegistry();

    mutable std::mutex lock;
    std::vector<std::shared_ptr<EngineInstance>> live;
    int32_t lastSerial = 0;
    EngineInstance::Options defaults;
};
