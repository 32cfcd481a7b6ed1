/*
 * Turns each callback from the controller into a Call appended to one vector under a mutex. The
 * interface methods differ in the fields they fill, leave the others 0 and all go through record.
 * The readers take the same lock and return copies, so a test can inspect a snapshot while another
 * thread keeps recording.
 */
#include "ComponentHandler.h"

namespace vst3host
{
using namespace Steinberg;

tresult PLUGIN_API ComponentHandler::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IComponentHandler_iid);
}

tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID id)
{
    record ({CallType::beginEdit, id, 0, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    record ({CallType::performEdit, id, valueNormalized, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID id)
{
    record ({CallType::endEdit, id, 0, 0});
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    record ({CallType::restartComponent, 0, 0, flags});
    return kResultOk;
}

std::vector<ComponentHandler::Call> ComponentHandler::calls() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return recorded;
}

std::vector<ComponentHandler::Call> ComponentHandler::calls (CallType type) const
{
    // Held for the whole loop, because a push_back from another thread could reallocate recorded
    // during the iteration.
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<Call> result;
    for (const auto& call : recorded)
        if (call.type == type)
            result.push_back (call);
    return result;
}

void ComponentHandler::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    recorded.clear();
}

void ComponentHandler::record (const Call& call)
{
    const std::lock_guard<std::mutex> guard (lock);
    recorded.push_back (call);
}
} // namespace vst3host
