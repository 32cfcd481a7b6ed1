#pragma once

#include "Vst3Interfaces.h"

#include <atomic>

namespace vst3host
{
/** Reference counting for the host's own heap objects that a plug-in may keep (host context,
    component handler, plug frame, connection proxies, messages). An object starts with one reference,
    owned by its creator (take it with Steinberg::owned), and deletes itself when the last goes.
    Derived classes implement queryInterface with answerQuery. */
template <typename Interface> class RefCounted : public Interface
{
public:
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto remaining = --references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

protected:
    virtual ~RefCounted() = default;

    /** The queryInterface of an object that answers FUnknown and Interface (whose ID is ownIid). */
    Steinberg::tresult answerQuery (const Steinberg::TUID iid, void** object, const Steinberg::TUID ownIid)
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown_iid) ||
            Steinberg::FUnknownPrivate::iidEqual (iid, ownIid))
        {
            addRef();
            *object = static_cast<Interface*> (this);
            return Steinberg::kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }

private:
    std::atomic<Steinberg::uint32> references{1};
};
} // namespace vst3host
