/*
 * Gathers a block's value changes as one queue per parameter ID. Lookup is a linear search, and
 * queues are added only through addParameterData, which reuses a match first, so no ID gets a
 * second queue and an index stays good until clear().
 */
#include "ParameterChanges.h"

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API ParameterChanges::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IParameterChanges_iid);
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<int32> (queues.size());
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return &queues[static_cast<std::size_t> (index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    for (std::size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i].getParameterId() == id)
        {
            index = static_cast<int32> (i);
            return &queues[i];
        }
    }
    // Appending to a deque moves no existing element, so queue pointers handed out earlier in the
    // block remain valid.
    queues.emplace_back (id);
    index = static_cast<int32> (queues.size() - 1);
    return &queues.back();
}

void ParameterChanges::addChange (Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value)
{
    int32 queueIndex = 0;
    int32 pointIndex = 0;
    // Both indices are required out-parameters whose values are dropped here.
    addParameterData (id, queueIndex)->addPoint (sampleOffset, value, pointIndex);
}

Vst::IParamValueQueue* ParameterChanges::findQueue (Vst::ParamID id)
{
    for (auto& queue : queues)
        if (queue.getParameterId() == id)
            return &queue;
    return nullptr;
}
} // namespace vst3host
