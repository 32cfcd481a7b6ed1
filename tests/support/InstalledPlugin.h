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
    folder in the product's registry key), the module loaded under the product's file name, one plug-in
    instance made from it as a DAW makes it, and the test controls of the very engine DLL the module
    loaded. The engine installed may be another built test engine under the product's engine name.
    Members go in reverse order: the instance and module before the DLL and the files are let go. */
struct InstalledPlugin
{
    /** builtEngine: the test engine DLL to install as "<product>X64.dll"; empty means that one. */
    explicit InstalledPlugin (const std::string& productName, const std::string& builtEngine = {},
                              const vst3host::InstanceOptions& options = {})
        : product (productName),
          folder (productName),
          key (registryKeyOf (productName)),
          copy (testenv::moduleFile(), testenv::workDirectory() + productName + ".vst3")
    {
        const auto engineFile = product + "X64.dll";
        folder.addEngine (builtEngine.empty() ? engineFile : builtEngine, engineFile);
        key.setString ("Path", folder.path());
        control = std::make_unique<EngineControl> (folder.path() + engineFile);

        std::string error;
        if (! copy.ok())
            failure = "cannot copy the module to " + copy.path();
        else if ((module = vst3host::Vst3Module::load (copy.path(), error)) == nullptr)
            failure = "module: " + error;
        else if ((instance = vst3host::PluginInstance::create (*module, error, options)) == nullptr)
            failure = "instance: " + error;
        else if (! control->isAvailable() || control->instanceCount() != 1)
            failure = "the engine's test controls show no single live instance";
        else if (! capture.boxes().empty())
            failure = "warning boxes: " + capture.describe();
        else
        {
            engineEffect = control->api().instanceAt (0);
            engineSerial = control->api().instanceSerial (engineEffect);
        }
    }

    ~InstalledPlugin()
    {
        instance.reset();
        module.reset();
    }

    InstalledPlugin (const InstalledPlugin&) = delete;
    InstalledPlugin& operator= (const InstalledPlugin&) = delete;

    vst3host::PluginInstance& plugin() const { return *instance; }

    /** The engine's log entries of the instance's engine, after afterSequence. */
    std::vector<TestEngineLogEntry> engineLog (int kind, uint64_t afterSequence = 0) const
    {
        return control->entriesOfKind (engineSerial, kind, afterSequence);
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
    vst3host::ModuleCopy copy;
    std::unique_ptr<EngineControl> control;
    std::unique_ptr<vst3host::Vst3Module> module;
    std::unique_ptr<vst3host::PluginInstance> instance;
    /** The engine instance the plug-in instance drives (its AEffect), for the test controls. */
    void* engineEffect = nullptr;
    int engineSerial = 0;
    /** Empty when everything above worked. */
    std::string failure;
};
