/*
 * Relays messages one way, from source to destination, so a two-way link takes two proxies.
 * connectSource makes this object the source's peer, notify forwards what arrives, and
 * disconnectEnds stops the relay.
 */
#include "ConnectionProxy.h"

namespace vst3host
{
using namespace Steinberg;

ConnectionProxy::ConnectionProxy (Vst::IConnectionPoint* sourceSide, Vst::IConnectionPoint* destinationSide)
    : source (sourceSide), destination (destinationSide)
{
}

tresult PLUGIN_API ConnectionProxy::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IConnectionPoint_iid);
}

tresult PLUGIN_API ConnectionProxy::connect (Vst::IConnectionPoint*)
{
    return kResultFalse;
}

tresult PLUGIN_API ConnectionProxy::disconnect (Vst::IConnectionPoint*)
{
    return kResultFalse;
}

tresult PLUGIN_API ConnectionProxy::notify (Vst::IMessage* message)
{
    if (destination == nullptr)
        return kResultFalse;
    return destination->notify (message);
}

tresult ConnectionProxy::connectSource()
{
    if (source == nullptr)
        return kResultFalse;
    return source->connect (this);
}

void ConnectionProxy::disconnectEnds()
{
    // The source is told while its pointer is still held. Nulling both ends then makes later
    // notify calls answer kResultFalse.
    if (source != nullptr)
        source->disconnect (this);
    source = nullptr;
    destination = nullptr;
}
} // namespace vst3host
