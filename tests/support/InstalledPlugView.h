#pragma once

// Header only, for test programs that link vst3_test_host and test_engine_control.
#include "EditorView.h"
#include "InstalledProduct.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

/** A GoogleTest fixture (on Base: testing::Test, or testing::TestWithParam<...>) with the built module
    loaded as a DAW loads it and a test engine installed as its product's engine; plug-in instances
    are made from it on demand. No warning box may appear meanwhile. */
template <typename Base = testing::Test> class InstalledPlugView : public Base
{
protected:
    /** One plug-in instance, its engine instance and, while open, its view. */
    struct Plugin
    {
        std::unique_ptr<vst3host::PluginInstance> instance;
        void* effect = nullptr;
        /** The engine's serial of the engine instance, for its log. */
        int serial = 0;
        std::unique_ptr<vst3host::EditorView> view;
    };

    /** The Korvathen product, with the test engine engineFile installed as its engine. */
    explicit InstalledPlugView (const std::string& engineFile)
        : product { "Korvathen", engineFile, InstalledProduct::ModuleFile::built }
    {
    }

    ~InstalledPlugView() override
    {
        plugins.clear();
        product.module.reset();
        EXPECT_TRUE (product.capture.boxes().empty()) << product.capture.describe();
    }

    void SetUp() override
    {
        ASSERT_TRUE (product.control->isAvailable());
        ASSERT_TRUE (product.failure.empty()) << product.failure;
    }

    const TestEngineControlApi& engine() const { return product.control->api(); }

    /** A new plug-in instance; its engine instance is the newest live one. */
    Plugin& createPlugin()
    {
        std::string error;
        auto created = product.createInstance (error);
        EXPECT_NE (created.plugin, nullptr) << error;
        plugins.push_back (std::make_unique<Plugin>());
        auto& plugin = *plugins.back();
        plugin.instance = std::move (created.plugin);
        plugin.effect = created.engineEffect;
        plugin.serial = engine().instanceSerial (plugin.effect);
        return plugin;
    }

    /** The engine's own editor window, while it is open. */
    HWND engineWindowOf (const Plugin& plugin) const
    {
        return static_cast<HWND> (engine().editorWindow (plugin.effect));
    }

    InstalledProduct product;
    std::vector<std::unique_ptr<Plugin>> plugins;
};
