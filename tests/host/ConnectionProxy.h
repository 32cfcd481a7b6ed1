#pragma once

#include "RefCounted.h"

namespace vst3host
{
/** A host-side connection point standing between component and controller, as many DAWs place one:
    each side is connected to a proxy that forwards its messages to the other side. Since the peer
    a plug-in sees is then not its own object, JUCE's controller cannot reach its component directly
    and announces itself by a message instead. */
class ConnectionProxy : public RefCounted<Steinberg::Vst::IConnectionPoint>
{
public:
    /** source is the side that will be connected to this proxy; messages go to destination. */
    ConnectionProxy (Steinberg::Vst::IConnectionPoint* source, Steinberg::Vst::IConnectionPoint* destination);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    /** Proxies are wired by the host; a plug-in calling these gets kResultFalse. */
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;

    /** Passes the message to the destination (nothing after disconnectEnds). */
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    /** Connects source to this proxy. */
    Steinberg::tresult connectSource();

    /** Disconnects the source from this proxy and forgets both ends. */
    void disconnectEnds();

private:
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> source;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> destination;
};
} // namespace vst3host
