// The built module as a DAW first meets it, through the VST3 test host: its factory and the two
// class records in every form, the class IDs byte by byte, look-ups outside the class list, the
// factory's reference counting, the buses, and one plug-in instance with the Korvathen test engine
// installed.
#include "HostText.h"
#include "InstallFolder.h"
#include "InstalledProduct.h"
#include "MessageBoxCapture.h"
#include "ModuleCopy.h"
#include "PluginInstance.h"
#include "ScopedRegistryKey.h"
#include "TestEnvironment.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace Steinberg;
using vst3host::fieldText;
using vst3host::toHex;
using vst3host::toUtf8;

namespace
{
// Class IDs in memory order as the host receives them: the first word and both halves of the second
// least significant byte first, then "ORVX" and "O3KV" in reading order.
constexpr const char* componentClassHex = "01EFCDAB8291EBFA4F5256584F334B56";
constexpr const char* controllerClassHex = "01EFCDAB3412CDAB4F5256584F334B56";
// What each half asks of its connection peer to find the other: the controller answers its own
// class ID, the component answers this one with JUCE's processor object.
constexpr const char* processorInterfaceHex = "ABAB0101CDAB01EF4F5256584F334B56";

void classIdFromHex (const char* hex, TUID id)
{
    for (int i = 0; i < 16; ++i)
    {
        unsigned value = 0;
        std::sscanf (hex + 2 * i, "%2x", &value);
        id[i] = static_cast<char> (value);
    }
}

struct ExpectedClass
{
    const char* category;
    const char* classIdHex;
};

// Registered in this order: the audio processor, then its controller.
constexpr ExpectedClass expectedClasses[] = {
    {kVstAudioEffectClass, componentClassHex},
    {kVstComponentControllerClass, controllerClassHex},
};

std::unique_ptr<vst3host::Vst3Module> loadModule (const std::string& path)
{
    std::string error;
    auto module = vst3host::Vst3Module::load (path, error);
    EXPECT_NE (module, nullptr) << error;
    return module;
}

/** Whether object answers the interface ID given in hex, releasing what it hands out. */
bool answersInterface (FUnknown* object, const char* hex)
{
    TUID iid{};
    classIdFromHex (hex, iid);
    void* answer = nullptr;
    if (object->queryInterface (iid, &answer) != kResultOk || answer == nullptr)
        return false;
    static_cast<FUnknown*> (answer)->release();
    return true;
}

/** The module under another file name; a null copyName is the built file itself. */
struct ModuleName
{
    const char* copyName;
    const char* label;
};

class ModuleIdentity : public testing::TestWithParam<ModuleName>
{
protected:
    void SetUp() override
    {
        if (GetParam().copyName != nullptr)
        {
            copy = std::make_unique<vst3host::ModuleCopy> (testenv::moduleFile(),
                                                           testenv::workDirectory() + GetParam().copyName);
            ASSERT_TRUE (copy->ok()) << copy->path();
        }
        module = loadModule (copy != nullptr ? copy->path() : testenv::moduleFile());
        ASSERT_NE (module, nullptr);
    }

    void TearDown() override
    {
        module.reset();
        copy.reset();
    }

    std::unique_ptr<vst3host::ModuleCopy> copy;
    std::unique_ptr<vst3host::Vst3Module> module;
};
} // namespace

TEST_P (ModuleIdentity, FactoryInfoIsOrvexsWithUnicodeClassInfo)
{
    PFactoryInfo info;
    std::memset (static_cast<void*> (&info), 0x55, sizeof (info));
    ASSERT_EQ (module->factoryInfo (info), kResultOk);
    EXPECT_EQ (fieldText (info.vendor, sizeof (info.vendor)), "Orvex");
    EXPECT_EQ (fieldText (info.url, sizeof (info.url)), "https://www.orvex-audio.example");
    EXPECT_EQ (fieldText (info.email, sizeof (info.email)), "support@orvex-audio.example");
    EXPECT_EQ (info.flags, 16) << "kUnicode alone";
}

TEST_P (ModuleIdentity, RegistersTheTwoKorvathenClassesAlikeInEveryRecordForm)
{
    ASSERT_EQ (module->classCount(), 2);
    for (int32 index = 0; index < 2; ++index)
    {
        const auto& expected = expectedClasses[index];
        SCOPED_TRACE (std::string ("class ") + std::to_string (index) + " " + expected.category);

        PClassInfo info;
        ASSERT_EQ (module->classInfo (index, info), kResultOk);
        EXPECT_EQ (toHex (info.cid), expected.classIdHex);
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (fieldText (info.category, sizeof (info.category)), expected.category);
        EXPECT_EQ (fieldText (info.name, sizeof (info.name)), "Korvathen");

        PClassInfo2 info2;
        ASSERT_EQ (module->classInfo2 (index, info2), kResultOk);
        EXPECT_EQ (toHex (info2.cid), expected.classIdHex);
        EXPECT_EQ (info2.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (fieldText (info2.category, sizeof (info2.category)), expected.category);
        EXPECT_EQ (fieldText (info2.name, sizeof (info2.name)), "Korvathen");
        EXPECT_EQ (info2.classFlags, 2u) << "kSimpleModeSupported alone";
        EXPECT_EQ (fieldText (info2.subCategories, sizeof (info2.subCategories)), "Instrument|Synth");
        EXPECT_EQ (fieldText (info2.vendor, sizeof (info2.vendor)), "Orvex");
        EXPECT_EQ (fieldText (info2.version, sizeof (info2.version)), "1.0.0");
        EXPECT_EQ (fieldText (info2.sdkVersion, sizeof (info2.sdkVersion)), "VST 3.7.2");

        PClassInfoW infoW;
        ASSERT_EQ (module->classInfoW (index, infoW), kResultOk);
        EXPECT_EQ (toHex (infoW.cid), expected.classIdHex);
        EXPECT_EQ (infoW.cardinality, 0x7FFFFFFF);
        EXPECT_EQ (fieldText (infoW.category, sizeof (infoW.category)), expected.category);
        EXPECT_EQ (toUtf8 (infoW.name, PClassInfo::kNameSize), "Korvathen");
        EXPECT_EQ (infoW.classFlags, 2u);
        EXPECT_EQ (fieldText (infoW.subCategories, sizeof (infoW.subCategories)), "Instrument|Synth");
        EXPECT_EQ (toUtf8 (infoW.vendor, PClassInfo2::kVendorSize), "Orvex");
        EXPECT_EQ (toUtf8 (infoW.version, PClassInfo2::kVersionSize), "1.0.0");
        EXPECT_EQ (toUtf8 (infoW.sdkVersion, PClassInfo2::kVersionSize), "VST 3.7.2");
    }
}

// The built file, a copy named after another product and one named after none: the file name only
// chooses the engine.
INSTANTIATE_TEST_SUITE_P (UnderAnyFileName, ModuleIdentity,
                          testing::Values (ModuleName{nullptr, "Built"}, ModuleName{"Pellam.vst3", "Pellam"},
                                           ModuleName{"No Such Product.vst3", "NoProduct"}),
                          [] (const testing::TestParamInfo<ModuleName>& info) { return std::string (info.param.label); });

namespace
{
struct OutOfRangeIndex
{
    int32 index;
    const char* name;
};

void PrintTo (const OutOfRangeIndex& row, std::ostream* os)
{
    *os << row.name;
}

class ClassLookupOutOfRange : public testing::TestWithParam<OutOfRangeIndex>
{
};

/** What a look-up left in its answer: true when every byte is still the fill the host put there. */
template <typename Info> bool untouched (const Info& info)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (&info);
    return std::all_of (bytes, bytes + sizeof (Info), [] (unsigned char b) { return b == 0x55; });
}

template <typename Info> void fill (Info& info)
{
    std::memset (static_cast<void*> (&info), 0x55, sizeof (info));
}
} // namespace

TEST_P (ClassLookupOutOfRange, AnswersInvalidArgumentAndLeavesTheAnswerAlone)
{
    const auto module = loadModule (testenv::moduleFile());
    ASSERT_NE (module, nullptr);
    ASSERT_EQ (module->classCount(), 2);
    const int32 index = GetParam().index;

    PClassInfo info;
    fill (info);
    EXPECT_EQ (module->classInfo (index, info), kInvalidArgument) << "getClassInfo";
    EXPECT_TRUE (untouched (info)) << "getClassInfo";

    PClassInfo2 info2;
    fill (info2);
    EXPECT_EQ (module->classInfo2 (index, info2), kInvalidArgument) << "getClassInfo2";
    EXPECT_TRUE (untouched (info2)) << "getClassInfo2";

    PClassInfoW infoW;
    fill (infoW);
    EXPECT_EQ (module->classInfoW (index, infoW), kInvalidArgument) << "getClassInfoUnicode";
    EXPECT_TRUE (untouched (infoW)) << "getClassInfoUnicode";

    // The classes that are there still answer.
    EXPECT_EQ (module->classInfo (1, info), kResultOk);
    EXPECT_EQ (toHex (info.cid), controllerClassHex);
}

INSTANTIATE_TEST_SUITE_P (Indexes, ClassLookupOutOfRange,
                          testing::Values (OutOfRangeIndex { -1, "MinusOne" }, OutOfRangeIndex { 2, "Two" },
                                           OutOfRangeIndex { 1000, "Thousand" }),
                          [] (const testing::TestParamInfo<OutOfRangeIndex>& info)
                          { return std::string (info.param.name); });

TEST (ModuleFactory, GetPluginFactoryCountsReferencesAndStartsAfreshAfterTheLastRelease)
{
    // A copy of its own, so that no other test's reference to the module's factory gets in the way.
    vst3host::ModuleCopy copy (testenv::moduleFile(), testenv::workDirectory() + "Factory References.vst3");
    ASSERT_TRUE (copy.ok());
    const auto library = LoadLibraryW (vst3host::toWide (copy.path()).c_str());
    ASSERT_NE (library, nullptr);
    using EntryFunction = bool (PLUGIN_API*)();
    const auto initDll = reinterpret_cast<EntryFunction> (reinterpret_cast<void*> (GetProcAddress (library, "InitDll")));
    const auto exitDll = reinterpret_cast<EntryFunction> (reinterpret_cast<void*> (GetProcAddress (library, "ExitDll")));
    const auto getFactory = reinterpret_cast<vst3host::Vst3Module::FactoryFunction> (
        reinterpret_cast<void*> (GetProcAddress (library, "GetPluginFactory")));
    ASSERT_TRUE (initDll != nullptr && exitDll != nullptr && getFactory != nullptr);
    ASSERT_TRUE (initDll());

    IPluginFactory* first = getFactory();
    IPluginFactory* second = getFactory();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (second, first);
    // addRef and release answer the count they leave: two holders, plus the probe's own.
    EXPECT_EQ (first->addRef(), 3u);
    EXPECT_EQ (first->release(), 2u);
    EXPECT_EQ (second->release(), 1u);
    EXPECT_EQ (first->release(), 0u) << "the last release destroys the factory";

    IPluginFactory* third = getFactory();
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (third->addRef(), 2u) << "a new factory counts from 1";
    third->release();
    ASSERT_EQ (third->countClasses(), 2);
    for (int32 index = 0; index < 2; ++index)
    {
        PClassInfo info;
        ASSERT_EQ (third->getClassInfo (index, &info), kResultOk);
        EXPECT_EQ (toHex (info.cid), expectedClasses[index].classIdHex);
        EXPECT_EQ (fieldText (info.category, sizeof (info.category)), expectedClasses[index].category);
        EXPECT_EQ (fieldText (info.name, sizeof (info.name)), "Korvathen");
    }
    EXPECT_EQ (third->release(), 0u);

    exitDll();
    FreeLibrary (library);
}

namespace
{
/** The built module with the Korvathen test engine installed, and one instance of it. */
class KorvathenInstalled : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (product.failure.empty()) << product.failure; }

    void TearDown() override
    {
        product.module.reset();
        EXPECT_TRUE (product.capture.boxes().empty()) << product.capture.describe();
    }

    std::unique_ptr<vst3host::PluginInstance> createInstance (vst3host::ConnectionMode connection)
    {
        vst3host::InstanceOptions options;
        options.connection = connection;
        std::string error;
        auto instance = product.createInstance (error, options).plugin;
        EXPECT_NE (instance, nullptr) << error;
        EXPECT_TRUE (product.capture.boxes().empty()) << product.capture.describe();
        return instance;
    }

    InstalledProduct product{"Korvathen", {}, InstalledProduct::ModuleFile::built};
};

class ModuleInstance : public KorvathenInstalled, public testing::WithParamInterface<vst3host::ConnectionMode>
{
};
} // namespace

TEST_P (ModuleInstance, WithTheKorvathenEngineInstalledIsCreatedPlaysAndIsDestroyed)
{
    auto instance = createInstance (GetParam());
    ASSERT_NE (instance, nullptr);

    // The component names the factory's second class as its controller.
    TUID controllerId{};
    ASSERT_EQ (instance->component()->getControllerClassId (controllerId), kResultOk);
    EXPECT_EQ (toHex (controllerId), controllerClassHex);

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
}

INSTANTIATE_TEST_SUITE_P (ConnectedAsDawsDo, ModuleInstance,
                          testing::Values (vst3host::ConnectionMode::throughProxies, vst3host::ConnectionMode::direct),
                          [] (const testing::TestParamInfo<vst3host::ConnectionMode>& info)
                          { return info.param == vst3host::ConnectionMode::direct ? "Direct" : "ThroughProxies"; });

TEST_F (KorvathenInstalled, EachHalfAnswersTheInterfaceIdItsPeerAsksFor)
{
    auto instance = createInstance (vst3host::ConnectionMode::direct);
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (answersInterface (instance->controller(), controllerClassHex));
    EXPECT_TRUE (answersInterface (instance->component(), processorInterfaceHex));
    EXPECT_TRUE (answersInterface (instance->component(), componentClassHex));
    // The component is not its own controller, so a host creates the controller class.
    EXPECT_FALSE (answersInterface (instance->component(), controllerClassHex));
}

TEST_F (KorvathenInstalled, OffersOneMidiInputOfOneChannelAndOneStereoOutput)
{
    auto instance = createInstance (vst3host::ConnectionMode::throughProxies);
    ASSERT_NE (instance, nullptr);

    EXPECT_EQ (instance->busCount (Vst::kEvent, Vst::kInput), 1);
    EXPECT_EQ (instance->busCount (Vst::kEvent, Vst::kOutput), 0);
    Vst::BusInfo info{};
    ASSERT_EQ (instance->busInfo (Vst::kEvent, Vst::kInput, 0, info), kResultOk);
    EXPECT_EQ (info.mediaType, Vst::kEvent);
    EXPECT_EQ (info.direction, Vst::kInput);
    EXPECT_EQ (info.channelCount, 1);
    EXPECT_EQ (toUtf8 (info.name, 128), "MIDI Input");
    EXPECT_EQ (info.busType, Vst::kMain);
    EXPECT_EQ (info.flags, static_cast<uint32> (Vst::BusInfo::kDefaultActive));

    // Asking for a bus that is not there fails and leaves nothing behind in the answer.
    const struct
    {
        Vst::BusDirection direction;
        int32 index;
    } missingEventBuses[] = {{Vst::kOutput, 0}, {Vst::kInput, 1}};
    for (const auto& missing : missingEventBuses)
    {
        SCOPED_TRACE ("event bus " + std::to_string (missing.index) + (missing.direction == Vst::kInput ? " in" : " out"));
        Vst::BusInfo answer;
        std::memset (static_cast<void*> (&answer), 0x55, sizeof (answer));
        EXPECT_NE (instance->busInfo (Vst::kEvent, missing.direction, missing.index, answer), kResultOk);
        Vst::BusInfo zeroed;
        std::memset (&zeroed, 0, sizeof (zeroed));
        EXPECT_EQ (std::memcmp (&answer, &zeroed, sizeof (answer)), 0);
    }

    EXPECT_EQ (instance->busCount (Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ (instance->busCount (Vst::kAudio, Vst::kOutput), 1);
    Vst::BusInfo output{};
    ASSERT_EQ (instance->busInfo (Vst::kAudio, Vst::kOutput, 0, output), kResultOk);
    EXPECT_EQ (output.channelCount, 2);
    EXPECT_EQ (output.busType, Vst::kMain);
    Vst::BusInfo input{};
    EXPECT_NE (instance->busInfo (Vst::kAudio, Vst::kInput, 0, input), kResultOk);
}
