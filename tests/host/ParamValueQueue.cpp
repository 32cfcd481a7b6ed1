#include "ParamValueQueue.h"

#include <algorithm>

namespace vst3host
{
using namespace Steinberg;

ParamValueQueue::ParamValueQueue (Vst::ParamID id) : parameterId (id) {}

tresult PLUGIN_API ParamValueQueue::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IParamValueQueue_iid);
}

Vst::ParamID PLUGIN_API ParamValueQueue::getParameterId()
{
    return parameterId;
}

int32 PLUGIN_API ParamValueQueue::getPointCount()
{
    return static_cast<int32> (points.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    sampleOffset = points[static_cast<std::size_t> (index)].first;
    value = points[static_cast<std::size_t> (index)].second;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    const auto position = std::lower_bound (points.begin(), points.end(), sampleOffset,
                                            [] (const auto& point, int32 offset) { return point.first < offset; });
    index = static_cast<int32> (position - points.begin());
    if (position != points.end() && position->first == sampleOffset)
        position->second = value;
    else
        points.insert (position, {sampleOffset, value});
    return kResultOk;
}
} // namespace vst3host
