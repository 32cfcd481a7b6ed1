#pragma once

#include "HostAttributeList.h"

#include <string>

namespace vst3host
{
/** A message that a plug-in allocates through the host context (IHostApplication::createInstance) to
    send to its peer, e.g. JUCE's controller announcing itself to its component. */
class HostMessage : public RefCounted<Steinberg::Vst::IMessage>
{
public:
    HostMessage();

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::FIDString PLUGIN_API getMessageID() override;
    void PLUGIN_API setMessageID (Steinberg::FIDString id) override;
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override;

private:
    std::string messageId;
    Steinberg::IPtr<HostAttributeList> attributes;
};
} // namespace vst3host
