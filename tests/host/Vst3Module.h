#pragma once

#include "HostApplication.h"

#include <windows.h>

#include <memory>
#include <string>

namespace vst3host
{
/** A loaded VST3 module (the inner DLL of a .vst3 bundle, or a plain file), entered as a DAW does:
    LoadLibraryW, InitDll, GetPluginFactory, and the factory given the host context when it is an
    IPluginFactory3. The destructor releases the factory, calls ExitDll and unloads the DLL, so every
    PluginInstance made from the module must be destroyed first. */
class Vst3Module
{
public:
    using FactoryFunction = Steinberg::IPluginFactory*(PLUGIN_API*)();

    /** Loads the module at path (a Windows path, UTF-8): a DLL, or a bundle folder, whose DLL a VST3
        host on Windows finds at <bundle>\Contents\x86_64-win\<the bundle folder's name>. On failure
        returns null and describes the step that failed in error. */
    static std::unique_ptr<Vst3Module> load (const std::string& path, std::string& error);

    ~Vst3Module();

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    const std::string& path() const { return modulePath; }
    HMODULE handle() const { return library; }

    /** The exported GetPluginFactory, for tests that call it themselves. */
    FactoryFunction factoryFunction() const { return getFactory; }

    Steinberg::IPluginFactory* factory() const { return pluginFactory.get(); }
    /** Null when the factory does not answer that interface. */
    Steinberg::IPluginFactory2* factory2() const { return pluginFactory2.get(); }
    Steinberg::IPluginFactory3* factory3() const { return pluginFactory3.get(); }

    /** The host context given to the factory and, by default, to every instance. */
    HostApplication& hostApplication() const { return *host; }

    Steinberg::tresult factoryInfo (Steinberg::PFactoryInfo& info) const;
    Steinberg::int32 classCount() const;
    Steinberg::tresult classInfo (Steinberg::int32 index, Steinberg::PClassInfo& info) const;
    /** kNoInterface when the factory is no IPluginFactory2 (or 3 for classInfoW). */
    Steinberg::tresult classInfo2 (Steinberg::int32 index, Steinberg::PClassInfo2& info) const;
    Steinberg::tresult classInfoW (Steinberg::int32 index, Steinberg::PClassInfoW& info) const;

    /** Copies the ID of the first class of category (e.g. kVstAudioEffectClass) into classId;
        false when the factory has none. */
    bool findClass (const char* category, Steinberg::TUID classId) const;

    /** Creates an object of class classId answering the interface iid, as a DAW does. */
    Steinberg::tresult createInstance (const Steinberg::TUID classId, const Steinberg::TUID iid, void** object) const;

private:
    Vst3Module() = default;

    std::string modulePath;
    HMODULE library = nullptr;
    FactoryFunction getFactory = nullptr;
    bool (PLUGIN_API* exitDll)() = nullptr;
    Steinberg::IPtr<HostApplication> host;
    Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactory;
    Steinberg::IPtr<Steinberg::IPluginFactory2> pluginFactory2;
    Steinberg::IPtr<Steinberg::IPluginFactory3> pluginFactory3;
};
} // namespace vst3host
