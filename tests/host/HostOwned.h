#pragma once

#include "Vst3Interfaces.h"

namespace vst3host
{
/** Base of the host objects that live only for the duration of a call into the plug-in (streams,
    event lists, parameter changes): the host owns them by value, as DAWs do with their per-block
    buffers, so reference counting never deletes them. A plug-in must not keep them past the call.
    Derived classes implement queryInterface with answerQuery. */
template <typename Interface> class HostOwned : public Interface
{
public:
    HostOwned() = default;
    HostOwned (const HostOwned&) = default;
    HostOwned& operator= (const HostOwned&) = default;
    virtual ~HostOwned() = default;

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

protected:
    /** The queryInterface of an object that answers FUnknown and Interface (whose ID is ownIid). */
    Steinberg::tresult answerQuery (const Steinberg::TUID iid, void** object, const Steinberg::TUID ownIid)
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown_iid) ||
            Steinberg::FUnknownPrivate::iidEqual (iid, ownIid))
        {
            *object = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
};
} // namespace vst3host
