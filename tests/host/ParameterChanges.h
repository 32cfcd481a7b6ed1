#pragma once

#include "ParamValueQueue.h"

#include <deque>

namespace vst3host
{
/** The parameter changes of one processing block (IParameterChanges): one queue per parameter, in
    the order first added. Serves as input (the host fills it) and as output changes (the plug-in
    fills it). The host owns it by value; see HostOwned. */
class ParameterChanges : public HostOwned<Steinberg::Vst::IParameterChanges>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    /** The queue of id, added if it is not there yet. */
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

    /** Adds one point to the queue of id (several per queue are fine). */
    void addChange (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value);

    /** The queue of id, or nullptr when the block has none. */
    Steinberg::Vst::IParamValueQueue* findQueue (Steinberg::Vst::ParamID id);

    void clear() { queues.clear(); }

private:
    // A deque keeps the queues in place: the plug-in holds pointers to them during the block.
    std::deque<ParamValueQueue> queues;
};
} // namespace vst3host
