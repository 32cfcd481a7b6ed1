#pragma once

// Header only, for test programs that link vst3_test_host and test_engine_control.
#include "InstalledProduct.h"

#include <memory>
#include <string>
#include <vector>

/** An installed product (the module loaded under the product's file name) with one plug-in instance
    made from it as a DAW makes it, and that instance's engine instance found for the test controls.
    The instance is a member of its own, so it goes before everything of the product. */
struct InstalledPlugin : InstalledProduct
{
    /** builtEngine: the test engine DLL to install as "<product>X64.dll"; empty means that one. */
    explicit InstalledPlugin (const std::string& productName, const std::string& builtEngine = {},
                              const vst3host::InstanceOptions& options = {})
        : InstalledProduct (productName, builtEngine)
    {
        if (! failure.empty())
            return;
        std::string error;
        auto created = createInstance (error, options);
        if ((instance = std::move (created.plugin)) == nullptr)
            failure = "instance: " + error;
        else if (! control->isAvailable() || control->instanceCount() != 1)
            failure = "the engine's test controls show no single live instance";
        else if (! capture.boxes().empty())
            failure = "warning boxes: " + capture.describe();
        else
        {
            engineEffect = created.engineEffect;
            engineSerial = control->api().instanceSerial (engineEffect);
        }
    }

    vst3host::PluginInstance& plugin() const { return *instance; }

    /** The engine's log entries of the instance's engine, after afterSequence. */
    std::vector<TestEngineLogEntry> engineLog (int kind, uint64_t afterSequence = 0) const
    {
        return control->entriesOfKind (engineSerial, kind, afterSequence);
    }

    std::unique_ptr<vst3host::PluginInstance> instance;
    /** The engine instance the plug-in instance drives (its AEffect), for the test controls. */
    void* engineEffect = nullptr;
    int engineSerial = 0;
};
