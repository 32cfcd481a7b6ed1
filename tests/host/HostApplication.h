#pragma once

#include "RefCounted.h"

#include <atomic>
#include <string>

namespace vst3host
{
/** The host context handed to the factory (setHostContext) and to every component and controller
    (initialize): answers the host's name and creates the messages and attribute lists plug-ins ask
    for. Create with Steinberg::owned (new HostApplication (...)). */
class HostApplication : public RefCounted<Steinberg::Vst::IHostApplication>
{
public:
    explicit HostApplication (std::wstring name = L"Korvathen Test Host");

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    /** Writes the host's name, cut to 127 characters. */
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;

    /** Creates an IMessage or an IAttributeList (cid and iid both that interface's ID); anything else
        answers kNoInterface with *object null. */
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** object) override;

    /** How many messages plug-ins have allocated so far (JUCE's controller sends one when the host
        connects it through proxies). */
    int messagesCreated() const { return messageCount.load(); }

private:
    std::wstring hostName;
    std::atomic<int> messageCount{0};
};
} // namespace vst3host
