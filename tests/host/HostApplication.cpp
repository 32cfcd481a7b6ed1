/*
 * Answers what a plug-in asks of its host context: the host's name, and new message or attribute
 * list objects chosen by interface ID. An object made by createInstance belongs to the caller, who
 * has to release it.
 */
#include "HostApplication.h"

#include "HostAttributeList.h"
#include "HostMessage.h"
#include "HostText.h"

namespace vst3host
{
using namespace Steinberg;

HostApplication::HostApplication (std::wstring name) : hostName (std::move (name)) {}

tresult PLUGIN_API HostApplication::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IHostApplication_iid);
}

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    if (name == nullptr)
        return kInvalidArgument;
    copyToString128 (hostName, name);
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID cid, TUID iid, void** object)
{
    if (object == nullptr)
        return kInvalidArgument;
    *object = nullptr;
    // The output is already null here, so each failure from this point on leaves the caller a null
    // pointer.
    if (cid == nullptr || iid == nullptr)
        return kInvalidArgument;

    if (FUnknownPrivate::iidEqual (cid, Vst::IMessage_iid) && FUnknownPrivate::iidEqual (iid, Vst::IMessage_iid))
    {
        // The new object's own reference goes to the caller.
        *object = static_cast<Vst::IMessage*> (new HostMessage());
        // Only messages count, not attribute lists; the counter is atomic, so it can be read while
        // another thread creates one.
        ++messageCount;
        return kResultTrue;
    }
    if (FUnknownPrivate::iidEqual (cid, Vst::IAttributeList_iid) &&
        FUnknownPrivate::iidEqual (iid, Vst::IAttributeList_iid))
    {
        *object = static_cast<Vst::IAttributeList*> (new HostAttributeList());
        return kResultTrue;
    }
    return kNoInterface;
}
} // namespace vst3host
