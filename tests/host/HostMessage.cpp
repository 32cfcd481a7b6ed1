#include "HostMessage.h"

namespace vst3host
{
using namespace Steinberg;

HostMessage::HostMessage() : attributes (owned (new HostAttributeList())) {}

tresult PLUGIN_API HostMessage::queryInterface (const TUID iid, void** object)
{
    return answerQuery (iid, object, Vst::IMessage_iid);
}

FIDString PLUGIN_API HostMessage::getMessageID()
{
    return messageId.c_str();
}

void PLUGIN_API HostMessage::setMessageID (FIDString id)
{
    messageId = id != nullptr ? id : "";
}

Vst::IAttributeList* PLUGIN_API HostMessage::getAttributes()
{
    return attributes.get();
}
} // namespace vst3host
