// The built module as a DAW first meets it, through the VST3 test host: its factory, its two class
// records, and one plug-in instance with the Korvathen test engine installed.
#include "HostText.h"
#include "InstallFolder.h"
#include "MessageBoxCapture.h"
#include "PluginInstance.h"
#include "ScopedRegistryKey.h"
#include "TestEnvironment.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using vst3host::fieldText;
using vst3host::toUtf8;

namespace
{
std::unique_ptr<vst3host::Vst3Module> loadBuiltModule()
{
    std::string error;
    auto module = vst3host::Vst3Module::load (testenv::moduleFile(), error);
    EXPECT_NE (module, nullptr) << error;
    return module;
}

} // namespace

TEST (ModuleFactory, NamesVendorOrvexAndTwoKorvathenClasses)
{
    auto module = loadBuiltModule();
    ASSERT_NE (module, nullptr);

    PFactoryInfo factoryInfo;
    ASSERT_EQ (module->factoryInfo (factoryInfo), kResultOk);
    EXPECT_EQ (fieldText (factoryInfo.vendor, sizeof (factoryInfo.vendor)), "Orvex");

    // The audio-processor class is registered first, then its controller.
    const char* const categories[] = {kVstAudioEffectClass, kVstComponentControllerClass};
    ASSERT_EQ (module->classCount(), 2);
    for (int32 index = 0; index < 2; ++index)
    {
        SCOPED_TRACE ("class " + std::to_string (index));
        PClassInfo info;
        ASSERT_EQ (module->classInfo (index, info), kResultOk);
        EXPECT_EQ (fieldText (info.name, sizeof (info.name)), "Korvathen");
        EXPECT_EQ (fieldText (info.category, sizeof (info.category)), categories[index]);

        // The other two record forms must tell the same class.
        PClassInfo2 info2;
        ASSERT_EQ (module->classInfo2 (index, info2), kResultOk);
        EXPECT_EQ (std::memcmp (info2.cid, info.cid, sizeof (TUID)), 0);
        EXPECT_EQ (fieldText (info2.name, sizeof (info2.name)), "Korvathen");
        EXPECT_EQ (fieldText (info2.vendor, sizeof (info2.vendor)), "Orvex");

        PClassInfoW infoW;
        ASSERT_EQ (module->classInfoW (index, infoW), kResultOk);
        EXPECT_EQ (std::memcmp (infoW.cid, info.cid, sizeof (TUID)), 0);
        EXPECT_EQ (toUtf8 (infoW.name, PClassInfo::kNameSize), "Korvathen");
        EXPECT_EQ (fieldText (infoW.category, sizeof (infoW.category)), categories[index]);
    }
}

class ModuleInstance : public testing::TestWithParam<vst3host::ConnectionMode>
{
};

TEST_P (ModuleInstance, WithTheKorvathenEngineInstalledIsCreatedPlaysAndIsDestroyed)
{
    MessageBoxCapture capture;
    InstallFolder folder ("Korvathen");
    folder.addEngine ("KorvathenX64.dll", "KorvathenX64.dll");
    ScopedRegistryKey key ("Software\\Orvex\\Korvathen2\\");
    key.setString ("Path", folder.path());

    auto module = loadBuiltModule();
    ASSERT_NE (module, nullptr);
    vst3host::InstanceOptions options;
    options.connection = GetParam();
    std::string error;
    auto instance = vst3host::PluginInstance::create (*module, error, options);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_TRUE (capture.boxes().empty()) << capture.describe();

    // The component names the factory's second class as its controller.
    PClassInfo controllerClass;
    ASSERT_EQ (module->classInfo (1, controllerClass), kResultOk);
    TUID controllerId{};
    ASSERT_EQ (instance->component()->getControllerClassId (controllerId), kResultOk);
    EXPECT_EQ (vst3host::toHex (controllerId), vst3host::toHex (controllerClass.cid));

    // The controller builds its parameter list only once it has found its component, so these show
    // that the connection worked.
    EXPECT_GE (instance->findParameter ("Bypass"), 0);
    EXPECT_EQ (instance->findParameter ("MIDI CC 0|129"), instance->parameterCount() - 1);

    ASSERT_EQ (instance->startProcessing (44100.0, 512), kResultOk);
    double peak = 0.0;
    for (int block = 0; block < 20; ++block)
    {
        vst3host::EventList events;
        if (block == 0)
            events.addNoteOn (0, 60, 0.8f);
        ASSERT_EQ (instance->process (512, &events), kResultOk);
        peak = std::max (peak, instance->outputs().peak (0, 512));
    }
    EXPECT_GT (peak, 0.0) << "a note through the engine renders sound";
    instance->stopProcessing();

    instance.reset();
    module.reset();
    EXPECT_TRUE (capture.boxes().empty()) << capture.describe();
}

INSTANTIATE_TEST_SUITE_P (ConnectedAsDawsDo, ModuleInstance,
                          testing::Values (vst3host::ConnectionMode::throughProxies, vst3host::ConnectionMode::direct),
                          [] (const testing::TestParamInfo<vst3host::ConnectionMode>& info)
                          { return info.param == vst3host::ConnectionMode::direct ? "Direct" : "ThroughProxies"; });
