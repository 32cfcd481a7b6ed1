#pragma once

// Header only, for test programs that link vst3_test_host and test_engine_control.
#include "EngineControl.h"
#include "InstallFolder.h"
#include "MessageBoxCapture.h"
#include "ModuleCopy.h"
#include "PluginInstance.h"
#include "ScopedRegistryKey.h"
#include "TestEnvironment.h"
#include "Vst3Module.h"

#include <memory>
#include <string>

/** One product installed as its installer leaves it (engine DLL in a fresh install folder, the
    folder in the product's registry key), the module loaded as a DAW loads it, and the test controls
    of the very engine DLL the module loads; plug-in instances are made from it on demand. The engine
    installed may be another built test engine under the product's engine name. Message boxes of this
    thread are recorded from the start.
    Members go in reverse order: the module before the DLL and the files are let go, the capture
    last. Instances made by createInstance must be destroyed before the module. */
struct InstalledProduct
{
    /** The file the module is loaded from. */
    enum class ModuleFile
    {
        productCopy, ///< a copy named "<product>.vst3": the module picks its product from its file name
        built        ///< the built module as it is
    };

    /** A plug-in instance and the engine instance it drives. */
    struct Instance
    {
        std::unique_ptr<vst3host::PluginInstance> plugin;
        /** The engine instance's AEffect, for the test controls: the newest live one after the plug-in
            instance was made; null when it was not. */
        void* engineEffect = nullptr;
    };

    /** builtEngine: the test engine DLL to install as "<product>X64.dll"; empty means that one.
        folderName: what the install folder's name begins with (UTF-8); empty means the product's name. */
    explicit InstalledProduct (const std::string& productName, const std::string& builtEngine = {},
                               ModuleFile moduleFile = ModuleFile::productCopy, const std::string& folderName = {})
        : product (productName),
          folder (folderName.empty() ? productName : folderName),
          key (registryKeyOf (productName))
    {
        const auto engineFile = product + "X64.dll";
        folder.addEngine (builtEngine.empty() ? engineFile : builtEngine, engineFile);
        key.setString ("Path", folder.path());
        control = std::make_unique<EngineControl> (folder.path() + engineFile);

        auto modulePath = testenv::moduleFile();
        if (moduleFile == ModuleFile::productCopy)
        {
            copy = std::make_unique<vst3host::ModuleCopy> (modulePath, testenv::workDirectory() + product + ".vst3");
            modulePath = copy->path();
            if (! copy->ok())
            {
                failure = "cannot copy the module to " + modulePath;
                return;
            }
        }
        std::string error;
        if ((module = vst3host::Vst3Module::load (modulePath, error)) == nullptr)
            failure = "module: " + error;
    }

    InstalledProduct (const InstalledProduct&) = delete;
    InstalledProduct& operator= (const InstalledProduct&) = delete;

    /** A new plug-in instance, made as a DAW makes it; its plugin is null (and error says why) when
        that fails. */
    Instance createInstance (std::string& error, const vst3host::InstanceOptions& options = {}) const
    {
        Instance created;
        if (module == nullptr)
        {
            error = "no module: " + failure;
            return created;
        }
        created.plugin = vst3host::PluginInstance::create (*module, error, options);
        const auto engines = control->instanceCount();
        if (created.plugin != nullptr && engines > 0)
            created.engineEffect = control->api().instanceAt (engines - 1);
        return created;
    }

    /** The HKCU key a product's installer writes. */
    static std::string registryKeyOf (const std::string& productName)
    {
        const std::string name = productName == "Korvathen" ? "Korvathen2"
                               : productName == "Brevola"   ? "BrevolaX"
                                                            : productName;
        return "Software\\Orvex\\" + name + "\\";
    }

    const std::string product;
    MessageBoxCapture capture;
    InstallFolder folder;
    ScopedRegistryKey key;
    /** Null when the built module is loaded as it is. */
    std::unique_ptr<vst3host::ModuleCopy> copy;
    std::unique_ptr<EngineControl> control;
    std::unique_ptr<vst3host::Vst3Module> module;
    /** Empty when everything above worked. */
    std::string failure;
};
