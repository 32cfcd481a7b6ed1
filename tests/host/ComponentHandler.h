#pragma once

#include "RefCounted.h"

#include <mutex>
#include <vector>

namespace vst3host
{
/** The host's IComponentHandler: records every edit and restart request the controller sends, in
    order, from whichever thread it comes. Answers kResultOk to all. */
class ComponentHandler : public RefCounted<Steinberg::Vst::IComponentHandler>
{
public:
    enum class CallType
    {
        beginEdit,
        performEdit,
        endEdit,
        restartComponent
    };

    struct Call
    {
        CallType type;
        Steinberg::Vst::ParamID id = 0;       // edits only
        Steinberg::Vst::ParamValue value = 0; // performEdit only
        Steinberg::int32 flags = 0;           // restartComponent only
    };

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id,
                                               Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    /** A copy of the calls recorded so far. */
    std::vector<Call> calls() const;

    /** The recorded calls of one type. */
    std::vector<Call> calls (CallType type) const;

    void clear();

private:
    void record (const Call& call);

    mutable std::mutex lock;
    std::vector<Call> recorded;
};
} // namespace vst3host
