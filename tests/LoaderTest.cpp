// The loader as a host meets it: the built module, copied under the file names that matter, loaded
// beside registry entries and install folders as installers (and broken installations) leave them.
// Each row tells which warning boxes the user sees, in order, and which engine then plays.
#include "EditorView.h"
#include "EngineControl.h"
#include "EventList.h"
#include "HostText.h"
#include "InstallFolder.h"
#include "InstalledPlugin.h"
#include "MessageBoxCapture.h"
#include "ModuleBundle.h"
#include "ModuleCopy.h"
#include "PluginInstance.h"
#include "ScopedRegistryKey.h"
#include "TestEnvironment.h"
#include "Vst2Interface.h"
#include "Vst3Module.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace Steinberg;

namespace
{
constexpr const char* korvathenKey = "Software\\Orvex\\Korvathen2\\";
constexpr const char* brevolaKey = "Software\\Orvex\\BrevolaX\\";
constexpr const char* pellamKey = "Software\\Orvex\\Pellam\\";

/** What the product's registry key holds. */
enum class PathValue
{
    folder,                  ///< REG_SZ: the install folder with its final backslash and a NUL
    missingKey,              ///< no key at all
    keyWithoutPath,          ///< the key with another value, but no "Path"
    zeroLength,              ///< "Path" of zero bytes
    noFinalBackslash,        ///< the folder without its final backslash
    noTerminatingNul,        ///< the folder's bytes only
    expandStringNotExpanded, ///< REG_EXPAND_SZ holding a "%TEMP%" folder
    binaryUpToFirstNul,      ///< REG_BINARY: the folder, a NUL, then more bytes
    longerThanBuffer,        ///< 1100 bytes: more than the loader's buffer holds
    noRoomForEngineName,     ///< 1008 bytes: fits, but not with "KorvathenX64.dll" and the NUL
    roomForEngineName        ///< 1007 bytes: fits with it, to the last byte
};

// The four texts as the user must read them, written out here rather than taken from the loader.
constexpr const char* invalidFileNameText =
    "Error!\nInvalid file name of the vst3 version.You must reinstall the plugin to fix it.";
constexpr const char* missingPathText = "Error!\nThe reference path to the plugin is missing in the Registry.\n"
                                        "You must run the Standalone-version or reinstall the plugin to fix it.";
constexpr const char* missingFileText =
    "Critical error!\nYour installation is damaged!\nAn important file is missing.\n\n"
    "Solution: You must run the installer to fix it.\n"
    "Do not delete or move files after you installed the plugin!";
constexpr const char* instanceFailedText = "Critical error!\nThe Wrapper instance could not be created!";

/** Title and text of each box, in the order shown. Wine's box gives its text back with the loader's
    own "\n" line breaks. */
using Boxes = std::vector<std::pair<std::string, std::string>>;

struct LoaderCase
{
    const char* name;
    const char* moduleFileName;
    /** 0: the module lies in a short folder; otherwise its full path is padded to this many bytes. */
    std::size_t modulePathLength;
    const char* registryKey; ///< the key the fixture fills; every other product key is absent
    PathValue pathValue;
    const char* folderName;     ///< of the install folder
    const char* builtEngine;    ///< built DLL copied to where the loader looks for the engine; null: none
    const char* engineFileName; ///< the product's engine file name
    bool workingDirectoryIsInstallFolder;
    Boxes boxes;            ///< title and text of every box, in order
    const char* engineName; ///< effect name of the engine instance the host plays; null: no engine
};

void PrintTo (const LoaderCase& row, std::ostream* stream)
{
    *stream << row.name;
}

std::string repeated (char c, std::size_t count)
{
    return std::string (count, c);
}

/** A folder text of exactly length bytes, with a final backslash, that names nothing on disk. */
std::string folderOfLength (std::size_t length)
{
    std::string folder = "C:\\Missing\\";
    while (folder.size() + 1 < length)
        folder += (folder.size() % 100 == 0) ? '\\' : 'a';
    return folder + "\\";
}

/** A copy of a built file that the test deletes again. */
class CopiedFile
{
public:
    CopiedFile (const std::string& source, std::string target) : path (std::move (target))
    {
        copied = CopyFileA (source.c_str(), path.c_str(), FALSE) != FALSE;
    }
    ~CopiedFile()
    {
        if (copied)
            DeleteFileA (path.c_str());
    }
    CopiedFile (const CopiedFile&) = delete;
    CopiedFile& operator= (const CopiedFile&) = delete;

    bool ok() const { return copied; }

private:
    std::string path;
    bool copied = false;
};

Boxes boxesOf (const MessageBoxCapture& capture)
{
    Boxes boxes;
    for (const auto& box : capture.boxes())
        boxes.emplace_back (box.title, box.text);
    return boxes;
}

/** The effect name the engine logged when it created the instance with this serial. */
std::string createdName (const EngineControl& control, int serial)
{
    const auto created = control.entriesOfKind (serial, TestEngineLogCreated);
    return created.empty() ? std::string() : std::string (created.front().text);
}

/** The serials of the engine's live instances. */
std::vector<int> liveSerials (const EngineControl& control)
{
    std::vector<int> serials;
    for (int position = 0; position < control.instanceCount(); ++position)
        serials.push_back (control.api().instanceSerial (control.api().instanceAt (position)));
    return serials;
}

/** Starts each test with none of the product keys it uses. */
class LoaderHost : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const auto* key : {korvathenKey, brevolaKey, pellamKey})
            ScopedRegistryKey::deleteTree (key);
    }

    /** A folder of the test's own for module copies. */
    static std::string moduleFolder()
    {
        const auto folder = testenv::workDirectory() + "modules\\";
        std::filesystem::create_directories (folder);
        return folder;
    }
};

/** The process's working directory set to a folder, and set back (so that the folder can go) with it. */
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory (const std::string& folder)
    {
        char directory[MAX_PATH]{};
        GetCurrentDirectoryA (MAX_PATH, directory);
        previous = directory;
        changed = SetCurrentDirectoryA (folder.c_str()) != FALSE;
    }
    ~ScopedWorkingDirectory() { SetCurrentDirectoryA (previous.c_str()); }
    ScopedWorkingDirectory (const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator= (const ScopedWorkingDirectory&) = delete;

    bool ok() const { return changed; }

private:
    std::string previous;
    bool changed = false;
};

class LoaderCases : public LoaderHost, public testing::WithParamInterface<LoaderCase>
{
};

/** The folder for a module copy: base itself, or base with folders added so that the folder and
    fileName make exactly pathLength bytes. The added folders go again with it. */
class ModuleFolder
{
public:
    ModuleFolder (const std::string& base, const std::string& fileName, std::size_t pathLength) : folder (base)
    {
        // Folder names of at most 100 bytes and a backslash each, well below the 255 bytes a name may
        // have; the last one takes up the rest (a room of 1 cannot be filled, so it is kept from arising).
        while (folder.size() + fileName.size() < pathLength)
        {
            const std::size_t room = pathLength - folder.size() - fileName.size();
            const std::size_t segment = room > 101 ? (room == 102 ? 99 : 100) : room - 1;
            folder += repeated ('p', segment) + "\\";
            // NOTE: the wide Win32 calls, as Wine has them, go past MAX_PATH; std::filesystem's do not.
            if (CreateDirectoryW (vst3host::toWide (folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
                added.push_back (folder);
        }
    }
    ~ModuleFolder()
    {
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            RemoveDirectoryW (vst3host::toWide (*it).c_str());
    }
    ModuleFolder (const ModuleFolder&) = delete;
    ModuleFolder& operator= (const ModuleFolder&) = delete;

    const std::string& path() const { return folder; }

private:
    std::string folder;
    std::vector<std::string> added;
};

/** Fills the row's registry key; answers the folder text the loader should read ("" when none). */
std::string fillRegistry (std::optional<ScopedRegistryKey>& key, const LoaderCase& row, const std::string& folder)
{
    auto bytes = [] (const std::string& text) { return std::vector<unsigned char> (text.begin(), text.end()); };

    if (row.pathValue == PathValue::missingKey)
        return {};

    key.emplace (row.registryKey);

    switch (row.pathValue)
    {
    case PathValue::missingKey:
        return {};
    case PathValue::folder:
    case PathValue::expandStringNotExpanded:
    {
        auto data = bytes (folder);
        data.push_back (0);
        key->setRaw ("Path", row.pathValue == PathValue::folder ? REG_SZ : REG_EXPAND_SZ, data);
        return folder;
    }
    case PathValue::keyWithoutPath:
        key->setString ("InstallPath", folder);
        return {};
    case PathValue::zeroLength:
        key->setRaw ("Path", REG_SZ, {});
        return {};
    case PathValue::noFinalBackslash:
    {
        const auto bare = folder.substr (0, folder.size() - 1);
        key->setString ("Path", bare);
        return bare;
    }
    case PathValue::noTerminatingNul:
        key->setRaw ("Path", REG_SZ, bytes (folder));
        return folder;
    case PathValue::binaryUpToFirstNul:
    {
        auto data = bytes (folder);
        data.push_back (0);
        for (char c : std::string ("Other\\"))
            data.push_back (static_cast<unsigned char> (c));
        key->setRaw ("Path", REG_BINARY, data);
        return folder;
    }
    case PathValue::longerThanBuffer:
        key->setString ("Path", folderOfLength (1100));
        return {};
    case PathValue::noRoomForEngineName:
        key->setString ("Path", folderOfLength (1008));
        return {};
    case PathValue::roomForEngineName:
    {
        const auto text = folderOfLength (1007);
        key->setString ("Path", text);
        return text;
    }
    }
    return {};
}

/** What a host can do with the processor that stands in for a missing engine, and what it gets. */
void expectEnginelessProcessor (vst3host::PluginInstance& instance)
{
    ASSERT_EQ (instance.busCount (Vst::kAudio, Vst::kOutput), 1);
    Vst::BusInfo output{};
    ASSERT_EQ (instance.busInfo (Vst::kAudio, Vst::kOutput, 0, output), kResultOk);
    EXPECT_EQ (output.channelCount, 2);
    EXPECT_EQ (instance.busCount (Vst::kEvent, Vst::kInput), 1);

    // JUCE's wrapper adds its own Bypass parameter and the MIDI controller stand-ins; nothing else.
    EXPECT_GE (instance.findParameter ("Bypass"), 0);
    for (const auto& info : instance.parameterInfos())
    {
        const auto title = vst3host::toUtf8 (info.title, 128);
        EXPECT_TRUE (title == "Bypass" || title.rfind ("MIDI CC ", 0) == 0) << title;
    }
    EXPECT_TRUE (instance.programNames().empty());

    std::string error;
    EXPECT_EQ (vst3host::EditorView::open (instance.controller(), error), nullptr);

    ASSERT_EQ (instance.startProcessing (44100.0, 512), kResultOk);
    instance.setClearsOutputs (false);
    for (int block = 0; block < 3; ++block)
    {
        for (int32 channel = 0; channel < 2; ++channel)
            std::fill_n (instance.outputs().channel32 (0, channel), 512, 0.5f);
        vst3host::EventList events;
        events.addNoteOn (0, 60, 0.8f);
        ASSERT_EQ (instance.process (512, &events), kResultOk);
        EXPECT_EQ (instance.outputs().peak (0, 512), 0.0) << "block " << block;
    }
    instance.stopProcessing();

    std::vector<unsigned char> state;
    EXPECT_EQ (instance.getComponentState (state), kResultOk);
    EXPECT_EQ (instance.setComponentState (state), kResultOk);
}
} // namespace

TEST_P (LoaderCases, ShowsItsBoxesAndPlaysTheRightEngine)
{
    const LoaderCase& row = GetParam();

    InstallFolder folder (row.folderName);
    std::optional<ScopedRegistryKey> key;
    const std::string readFolder = fillRegistry (key, row, folder.path());

    // The engine lies where a loader that reads the value as stored looks for it; when the value is
    // not found, in the install folder, where the loader must not find it.
    const std::string enginePath = (readFolder.empty() ? folder.path() : readFolder) + row.engineFileName;
    std::optional<CopiedFile> engineFile;
    if (row.builtEngine != nullptr)
    {
        engineFile.emplace (testenv::enginePath (row.builtEngine), enginePath);
        ASSERT_TRUE (engineFile->ok()) << enginePath;
    }
    // Held before the module loads the engine, so that its log outlives JUCE's scan.
    EngineControl engine (enginePath);

    std::optional<ScopedWorkingDirectory> workingDirectory;
    if (row.workingDirectoryIsInstallFolder)
    {
        workingDirectory.emplace (folder.path());
        ASSERT_TRUE (workingDirectory->ok());
    }

    const ModuleFolder moduleFolder (LoaderHost::moduleFolder(), row.moduleFileName, row.modulePathLength);
    const std::string modulePath = moduleFolder.path() + row.moduleFileName;
    if (row.modulePathLength != 0)
    {
        ASSERT_EQ (modulePath.size(), row.modulePathLength);
    }
    vst3host::ModuleCopy copy (testenv::moduleFile(), modulePath);
    ASSERT_TRUE (copy.ok()) << modulePath;

    {
        MessageBoxCapture capture;
        std::string error;
        auto module = vst3host::Vst3Module::load (copy.path(), error);
        ASSERT_NE (module, nullptr) << error;
        auto instance = vst3host::PluginInstance::create (*module, error);
        ASSERT_NE (instance, nullptr) << error;

        const Boxes shown = boxesOf (capture);
        EXPECT_EQ (shown, row.boxes);
        // Each one a warning with a single OK button that holds up the host's windows until dismissed.
        for (const auto& box : capture.boxes())
        {
            SCOPED_TRACE ("box [" + box.title + "] " + box.text);
            EXPECT_EQ (box.icon, "warning");
            EXPECT_EQ (box.buttons, std::vector<std::string> { "OK" });
            EXPECT_TRUE (box.taskModal);
        }

        if (row.engineName != nullptr)
        {
            ASSERT_TRUE (engine.isAvailable()) << enginePath;
            const auto serials = liveSerials (engine);
            ASSERT_EQ (serials.size(), 1u);
            EXPECT_EQ (createdName (engine, serials.front()), row.engineName);
        }
        else
        {
            if (engine.isAvailable())
            {
                EXPECT_TRUE (engine.entriesOfKind (0, TestEngineLogCreated).empty())
                    << "the engine at " << enginePath << " was loaded";
            }
            expectEnginelessProcessor (*instance);
        }

        instance.reset();
        module.reset();
        EXPECT_EQ (boxesOf (capture), shown) << "closing showed a box";
    }

    EXPECT_EQ (engine.instanceCount(), 0);
}

namespace
{
const char* const korvathenDll = "KorvathenX64.dll";

Boxes notFoundBoxes (const std::string& title)
{
    return {{title, missingPathText}, {title, missingFileText}, {title, instanceFailedText}};
}

// clang-format off
const LoaderCase loaderCases[] = {
    {"KorvathenWithItsEngineInstalledShowsNoBox", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", korvathenDll, korvathenDll, false, {}, "Korvathen"},
    {"ALowerCaseNameFallsBackToBrevolaAndReadsItsKey", "korvathen.vst3", 0, brevolaKey, PathValue::folder,
     "Brevola", "BrevolaX64.dll", "BrevolaX64.dll", false, {{"korvathen", invalidFileNameText}}, "Brevola X"},
    {"ACopyNumberedNameFallsBackToBrevolaWhoseBoxesFollow", "Korvathen (1).vst3", 0, brevolaKey, PathValue::missingKey,
     "Brevola", "BrevolaX64.dll", "BrevolaX64.dll", false,
     [] { Boxes boxes = notFoundBoxes ("Brevola");
          boxes.insert (boxes.begin(), {"Korvathen (1)", invalidFileNameText});
          return boxes; }(),
     nullptr},
    {"TheLastFiveBytesAreDroppedUnseen", "Pellam12345", 0, pellamKey, PathValue::folder,
     "Pellam", "PellamX64.dll", "PellamX64.dll", false, {}, "Pellam"},
    {"AFileNamedOnlyVst3GivesAnUntitledBox", ".vst3", 0, brevolaKey, PathValue::folder,
     "Brevola", "BrevolaX64.dll", "BrevolaX64.dll", false, {{"", invalidFileNameText}}, "Brevola X"},
    {"ABoxTitleShowsTheModuleNameAsWindowsShowsIt", "K\xC3\xB6rvathen.vst3", 0, brevolaKey, PathValue::folder,
     "Brevola", "BrevolaX64.dll", "BrevolaX64.dll", false, {{"K\xC3\xB6rvathen", invalidFileNameText}}, "Brevola X"},
    {"ABoxTitleShowsCharactersTheCodePageCannotWrite", "Korvathen \xE9\x9F\xB3.vst3", 0, brevolaKey, PathValue::folder,
     "Brevola", "BrevolaX64.dll", "BrevolaX64.dll", false, {{"Korvathen \xE9\x9F\xB3", invalidFileNameText}}, "Brevola X"},
    {"DravyneHasNoEngineAndReadsNoKey", "Dravyne.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", korvathenDll, korvathenDll, false, notFoundBoxes ("Dravyne"), nullptr},
    // NOTE: 515 bytes is the longest module path that JUCE 7.0.5 reads whole: its buffer for the
    // module's file name holds MAX_PATH + 256 characters. Wine itself loads longer ones.
    {"TheNameIsFoundInAModulePathOfSeveralHundredBytes", "Korvathen.vst3", 515, korvathenKey, PathValue::folder,
     "Korvathen", korvathenDll, korvathenDll, false, {}, "Korvathen"},

    {"AMissingKeyIsAMissingPath", "Korvathen.vst3", 0, korvathenKey, PathValue::missingKey,
     "Korvathen", korvathenDll, korvathenDll, false, notFoundBoxes ("Korvathen"), nullptr},
    {"AKeyWithoutPathIsAMissingPath", "Korvathen.vst3", 0, korvathenKey, PathValue::keyWithoutPath,
     "Korvathen", korvathenDll, korvathenDll, false, notFoundBoxes ("Korvathen"), nullptr},
    {"AZeroLengthPathIsAMissingPath", "Korvathen.vst3", 0, korvathenKey, PathValue::zeroLength,
     "Korvathen", korvathenDll, korvathenDll, false, notFoundBoxes ("Korvathen"), nullptr},
    {"AfterAMissingPathTheBareEngineNameIsTestedAndScanned", "Korvathen.vst3", 0, korvathenKey, PathValue::missingKey,
     "Korvathen", korvathenDll, korvathenDll, true, {{"Korvathen", missingPathText}}, "Korvathen"},
    {"APathWithoutFinalBackslashHasTheEngineNameAppendedAsItIs", "Korvathen.vst3", 0, korvathenKey,
     PathValue::noFinalBackslash, "Korvathen", korvathenDll, korvathenDll, false, {}, "Korvathen"},
    {"APercentSignInThePathStays", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "100% Sounds", korvathenDll, korvathenDll, false, {}, "Korvathen"},
    {"APathWithoutTerminatingNulEndsWithItsData", "Korvathen.vst3", 0, korvathenKey, PathValue::noTerminatingNul,
     "Korvathen", korvathenDll, korvathenDll, false, {}, "Korvathen"},
    {"AnExpandStringIsTakenAsTextUnexpanded", "Korvathen.vst3", 0, korvathenKey, PathValue::expandStringNotExpanded,
     "%TEMP%", korvathenDll, korvathenDll, false, {}, "Korvathen"},
    {"ABinaryValueIsTakenAsTextUpToItsFirstNul", "Korvathen.vst3", 0, korvathenKey, PathValue::binaryUpToFirstNul,
     "Korvathen", korvathenDll, korvathenDll, false, {}, "Korvathen"},
    {"APathLongerThanTheBufferIsAMissingPath", "Korvathen.vst3", 0, korvathenKey, PathValue::longerThanBuffer,
     "Korvathen", nullptr, korvathenDll, false, notFoundBoxes ("Korvathen"), nullptr},
    {"APathWithNoRoomForTheEngineNameIsAMissingPath", "Korvathen.vst3", 0, korvathenKey,
     PathValue::noRoomForEngineName, "Korvathen", nullptr, korvathenDll, false, notFoundBoxes ("Korvathen"), nullptr},
    {"APathWithRoomForTheEngineNameIsTested", "Korvathen.vst3", 0, korvathenKey, PathValue::roomForEngineName,
     "Korvathen", nullptr, korvathenDll, false,
     {{"Korvathen", missingFileText}, {"Korvathen", instanceFailedText}}, nullptr},

    {"AMissingEngineIsAMissingFile", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", nullptr, korvathenDll, false,
     {{"Korvathen", missingFileText}, {"Korvathen", instanceFailedText}}, nullptr},
    {"ADllWithoutEntryPointGivesNoInstance", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", "NotAPluginX64.dll", korvathenDll, false, {{"Korvathen", instanceFailedText}}, nullptr},
    {"ATextFileGivesNoInstance", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", "NotADll.dll", korvathenDll, false, {{"Korvathen", instanceFailedText}}, nullptr},
    {"AnEntryPointAnsweringNullGivesNoInstance", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", "NullEffectX64.dll", korvathenDll, false, {{"Korvathen", instanceFailedText}}, nullptr},
    {"AShellGivesItsFirstInstrument", "Korvathen.vst3", 0, korvathenKey, PathValue::folder,
     "Korvathen", "ShellX64.dll", korvathenDll, false, {}, "Shell Alpha"},
};
// clang-format on
} // namespace

INSTANTIATE_TEST_SUITE_P (Loader, LoaderCases, testing::ValuesIn (loaderCases),
                          [] (const testing::TestParamInfo<LoaderCase>& info)
                          { return std::string (info.param.name); });

TEST_F (LoaderHost, TwoPluginInstancesGetTwoEngineInstancesEachFromItsOwnScan)
{
    InstallFolder folder ("Korvathen");
    folder.addEngine ("KorvathenX64.dll", "KorvathenX64.dll");
    ScopedRegistryKey key (korvathenKey);
    key.setString ("Path", folder.path());
    EngineControl engine (folder.path() + "KorvathenX64.dll");
    ASSERT_TRUE (engine.isAvailable());

    vst3host::ModuleCopy copy (testenv::moduleFile(), moduleFolder() + "Korvathen.vst3");
    ASSERT_TRUE (copy.ok());
    MessageBoxCapture capture;
    std::string error;
    auto module = vst3host::Vst3Module::load (copy.path(), error);
    ASSERT_NE (module, nullptr) << error;

    auto first = vst3host::PluginInstance::create (*module, error);
    ASSERT_NE (first, nullptr) << error;
    const auto createdByFirst = engine.entriesOfKind (0, TestEngineLogCreated).size();
    auto second = vst3host::PluginInstance::create (*module, error);
    ASSERT_NE (second, nullptr) << error;

    EXPECT_TRUE (capture.boxes().empty()) << capture.describe();
    EXPECT_EQ (liveSerials (engine).size(), 2u);
    // Each plug-in instance scans anew: the scan's own instance, then the one that plays.
    EXPECT_EQ (createdByFirst, 2u);
    EXPECT_EQ (engine.entriesOfKind (0, TestEngineLogCreated).size(), 4u);

    first.reset();
    EXPECT_EQ (engine.instanceCount(), 1);
    second.reset();
    module.reset();
    EXPECT_EQ (engine.instanceCount(), 0);
}

TEST_F (LoaderHost, TheEngineThatPlaysIsCreatedAt44100HzWith512SampleBlocks)
{
    InstalledPlugin installed ("Korvathen");
    ASSERT_TRUE (installed.failure.empty()) << installed.failure;

    // The instance that plays, not the scan's: until the host has it, before any activation, it is
    // set up at the loader's rate and block size only (JUCE's VST2 host opens it twice, alike).
    std::vector<double> rates;
    std::vector<int64_t> blockSizes;
    for (const auto& call : installed.engineLog (TestEngineLogDispatcher))
        if (call.opcode == Vst2::effSetSampleRate)
            rates.push_back (call.opt);
        else if (call.opcode == Vst2::effSetBlockSize)
            blockSizes.push_back (call.value);
    ASSERT_FALSE (rates.empty());
    ASSERT_FALSE (blockSizes.empty());
    EXPECT_EQ (rates, std::vector<double> (rates.size(), 44100.0));
    EXPECT_EQ (blockSizes, std::vector<int64_t> (blockSizes.size(), 512));
}

namespace
{
/** A module installed as a bundle, and how the host finds its DLL. */
struct BundleCase
{
    const char* name;
    const char* bundleName;
    const char* dllName;
    bool hostOpensTheBundleFolder; ///< else it opens the DLL it found inside the bundle
    const char* engineName;        ///< of the engine that plays
};

void PrintTo (const BundleCase& row, std::ostream* stream)
{
    *stream << row.name;
}

class ModuleBundles : public LoaderHost, public testing::WithParamInterface<BundleCase>
{
};
} // namespace

TEST_P (ModuleBundles, PlayTheProductOfTheirDllName)
{
    const auto& row = GetParam();
    InstallFolder pellamFolder ("Pellam"), korvathenFolder ("Korvathen");
    pellamFolder.addEngine ("PellamX64.dll", "PellamX64.dll");
    korvathenFolder.addEngine ("KorvathenX64.dll", "KorvathenX64.dll");
    ScopedRegistryKey pellamKeyHolder (pellamKey), korvathenKeyHolder (korvathenKey);
    pellamKeyHolder.setString ("Path", pellamFolder.path());
    korvathenKeyHolder.setString ("Path", korvathenFolder.path());
    EngineControl pellam (pellamFolder.path() + "PellamX64.dll");
    EngineControl korvathen (korvathenFolder.path() + "KorvathenX64.dll");

    vst3host::ModuleBundle bundle (testenv::moduleFile(), moduleFolder(), row.bundleName, row.dllName);
    ASSERT_TRUE (bundle.ok()) << bundle.dllPath();

    MessageBoxCapture capture;
    std::string error;
    auto module = vst3host::Vst3Module::load (row.hostOpensTheBundleFolder ? bundle.bundlePath() : bundle.dllPath(), error);
    ASSERT_NE (module, nullptr) << error;
    auto instance = vst3host::PluginInstance::create (*module, error);
    ASSERT_NE (instance, nullptr) << error;
    EXPECT_TRUE (capture.boxes().empty()) << capture.describe();

    std::vector<std::string> playing;
    for (const auto* engine : {&pellam, &korvathen})
        for (const auto serial : liveSerials (*engine))
            playing.push_back (createdName (*engine, serial));
    EXPECT_EQ (playing, std::vector<std::string>{row.engineName});

    instance.reset();
    module.reset();
}

namespace
{
// clang-format off
const BundleCase bundleCases[] = {
    {"ABundleNamedAfterAProductPlaysThatProduct",              "Pellam", "Pellam",    true,  "Pellam"},
    {"ABundleWhoseFolderAloneWasRenamedPlaysItsDllsProduct",   "Pellam", "Korvathen", false, "Korvathen"},
};
// clang-format on
} // namespace

INSTANTIATE_TEST_SUITE_P (Installed, ModuleBundles, testing::ValuesIn (bundleCases),
                          [] (const testing::TestParamInfo<BundleCase>& info) { return std::string (info.param.name); });
