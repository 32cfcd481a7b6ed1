// A project saved while the engine cannot load: the processor that stands in for the missing engine
// keeps the state the project gives it and saves exactly that, so a DAW's autosave of a project opened
// on a broken installation loses nothing of the engine's. Once the installation is repaired, the
// engine gets its state back as it was.
#include "InstalledPlugin.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace Steinberg;

namespace
{
using State = std::vector<unsigned char>;

constexpr Vst::ParamID programId = 0x70727374; // "prst"

constexpr const char* missingFileText =
    "Critical error!\nYour installation is damaged!\nAn important file is missing.\n\n"
    "Solution: You must run the installer to fix it.\n"
    "Do not delete or move files after you installed the plugin!";
constexpr const char* instanceFailedText = "Critical error!\nThe Wrapper instance could not be created!";

/** What the host changed in the engine before saving: engine parameters 0, 10 and 100 automated, and
    the program chosen in the host's program list (Korvathen has 128). */
const std::map<Vst::ParamID, double> automatedValues = { { 48, 0.25 }, { 1567, 0.75 }, { 48625, 0.5 } };
constexpr double chosenProgram = 5.0 / 127.0;

std::map<Vst::ParamID, double> editedValues()
{
    auto values = automatedValues;
    values[programId] = chosenProgram;
    return values;
}

/** The controller's values of the edited parameters, as the host reads them after loading a state. */
std::map<Vst::ParamID, double> editedParameters (const vst3host::PluginInstance& instance)
{
    std::map<Vst::ParamID, double> values;
    for (const auto& [id, value] : editedValues())
        values[id] = instance.getParamNormalized (id);
    return values;
}

/** Byte for byte; a failure tells the sizes and the first differing offset rather than the bytes. */
testing::AssertionResult sameBytes (const State& actual, const State& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    std::size_t offset = 0;
    while (offset < actual.size() && offset < expected.size() && actual[offset] == expected[offset])
        ++offset;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected, first difference at offset " << offset;
}

std::vector<std::string> boxTexts (const MessageBoxCapture& capture)
{
    std::vector<std::string> texts;
    for (const auto& box : capture.boxes())
        texts.push_back (box.text);
    return texts;
}

/** The installed Korvathen with its engine edited and the project saved; "Path" can then be broken
    and repaired. */
class ProjectOnABrokenInstallation : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (installed.failure.empty()) << installed.failure;
        auto& plugin = installed.plugin();
        // The program first: the engine keeps parameter values per program.
        ASSERT_EQ (plugin.setParamNormalized (programId, chosenProgram), kResultOk);
        ASSERT_EQ (plugin.automateInOneBlock (automatedValues), kResultOk);

        ASSERT_EQ (plugin.getComponentState (saved), kResultOk);
        installed.instance.reset();
    }

    /** A new plug-in instance, made as a DAW makes it when it opens the project. */
    std::unique_ptr<vst3host::PluginInstance> open()
    {
        std::string error;
        auto created = installed.createInstance (error);
        EXPECT_NE (created.plugin, nullptr) << error;
        return std::move (created.plugin);
    }

    void breakPath() { installed.key.setString ("Path", noEngine.path()); }
    void repairPath() { installed.key.setString ("Path", installed.folder.path()); }

    InstalledPlugin installed { "Korvathen" };
    InstallFolder noEngine { "Moved away" };
    State saved;
};
} // namespace

TEST_F (ProjectOnABrokenInstallation, SavedAgainAndAgainKeepsTheEngineStateForWhenTheEngineIsBack)
{
    breakPath();
    State autosaved;
    {
        auto opened = open();
        ASSERT_NE (opened, nullptr);
        EXPECT_EQ (boxTexts (installed.capture), (std::vector<std::string> { missingFileText, instanceFailedText }));
        ASSERT_EQ (opened->setComponentState (saved), kResultOk);

        // Saved twice, as an autosave and then the user do; each save is the state the project gave.
        State first, second;
        ASSERT_EQ (opened->getComponentState (first), kResultOk);
        ASSERT_EQ (opened->getComponentState (second), kResultOk);
        EXPECT_TRUE (sameBytes (first, saved));
        EXPECT_TRUE (sameBytes (second, saved));
        autosaved = second;
    }
    {
        // Opened once more on the broken installation, from what the autosave wrote.
        auto reopened = open();
        ASSERT_NE (reopened, nullptr);
        ASSERT_EQ (reopened->setComponentState (autosaved), kResultOk);
        ASSERT_EQ (reopened->getComponentState (autosaved), kResultOk);
        EXPECT_TRUE (sameBytes (autosaved, saved));
    }

    repairPath();
    auto repaired = open();
    ASSERT_NE (repaired, nullptr);
    ASSERT_EQ (repaired->setComponentState (autosaved), kResultOk);
    const auto restored = editedParameters (*repaired);
    for (const auto& [id, value] : editedValues())
        EXPECT_NEAR (restored.at (id), value, 1e-6) << "ID " << id;
    State engineState;
    ASSERT_EQ (repaired->getComponentState (engineState), kResultOk);
    EXPECT_TRUE (sameBytes (engineState, saved));
}

TEST_F (ProjectOnABrokenInstallation, GivenNoStateItSavesNoEngineState)
{
    breakPath();
    auto opened = open();
    ASSERT_NE (opened, nullptr);

    // What JUCE's wrapper saves around an empty processor state: 8 zero bytes, its private block,
    // that block's size and its marker.
    State state;
    ASSERT_EQ (opened->getComponentState (state), kResultOk);
    const std::string marker = "JUCEPrivateData";
    ASSERT_GT (state.size(), 16 + marker.size());
    EXPECT_EQ (std::string (state.end() - static_cast<std::ptrdiff_t> (marker.size()), state.end()), marker);
    std::uint64_t privateSize = 0;
    std::memcpy (&privateSize, state.data() + state.size() - marker.size() - sizeof (privateSize),
                 sizeof (privateSize));
    EXPECT_EQ (state.size(), 8 + privateSize + 8 + marker.size());
    EXPECT_EQ (State (state.begin(), state.begin() + 8), State (8, 0));
}

TEST_F (ProjectOnABrokenInstallation, AStateGivenLaterReplacesTheOneGivenBefore)
{
    breakPath();
    auto opened = open();
    ASSERT_NE (opened, nullptr);
    ASSERT_EQ (opened->setComponentState (saved), kResultOk);

    // Another project's state: the engine's defaults, saved by a fresh engine instance.
    repairPath();
    State defaults;
    {
        auto fresh = open();
        ASSERT_NE (fresh, nullptr);
        ASSERT_EQ (fresh->getComponentState (defaults), kResultOk);
    }
    ASSERT_NE (defaults, saved);

    ASSERT_EQ (opened->setComponentState (defaults), kResultOk);
    State state;
    ASSERT_EQ (opened->getComponentState (state), kResultOk);
    EXPECT_TRUE (sameBytes (state, defaults));
}
