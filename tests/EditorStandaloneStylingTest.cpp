// The editor's styling of a standalone application's only window and its undoing, and that neither
// happens under any other process-wide wrapper type.
#include "MyPluginAudioProcessorEditor.h"
#include "WrapperProcessor.h"
#include "fakes/FakeEngineInstance.h"
#include "myLookAndFeel_V4_DocumentWindowButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using WrapperType = juce::AudioProcessor::WrapperType;

// Opaque mid grey as ARGB, compared with what getARGB returns.
constexpr juce::uint32 titleTextGrey = 0xff808080;

// A component without a look-and-feel of its own answers with its parent's or the default one, so
// this tells what is in effect, not what was set on it.
bool usesOtherLookAndFeel (juce::Component& component)
{
    return dynamic_cast<juce::OtherLookAndFeel*> (&component.getLookAndFeel()) != nullptr;
}

// The close button stands for the title bar's buttons. A window without one gives null, and so
// false.
bool hasOtherTitleBarButtons (juce::DocumentWindow& window)
{
    return dynamic_cast<juce::myLookAndFeel_V4_DocumentWindowButton*> (window.getCloseButton()) != nullptr;
}

/** An engine with one stereo output, as the product's engines have. */
struct StereoEngine : FakeEngineInstance
{
    StereoEngine() : FakeEngineInstance (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)) {}
};

/** The processor's own wrapperType member is given the opposite of the process-wide type, so only the
    process-wide one can decide. */
std::unique_ptr<WrapperProcessor> processorOfType (WrapperType ownType)
{
    // Made before the type is set, so that the engine does not take the type meant for the
    // processor.
    auto engine = std::make_unique<StereoEngine>();

    juce::AudioProcessor::setTypeOfNextNewPlugin (ownType);
    auto processor = std::make_unique<WrapperProcessor> (std::move (engine));
    // The setting would otherwise stay in force for processors created later.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

class EditorStandaloneStyling : public testing::Test
{
protected:
    // The wrapper type is a process-wide global that other tests in the program share. It is saved
    // here and put back in the destructor, which runs even when SetUp fails.
    EditorStandaloneStyling() : savedWrapperType (juce::PluginHostType::jucePlugInClientCurrentWrapperType) {}

    ~EditorStandaloneStyling() override
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = savedWrapperType;
    }

    void SetUp() override
    {
        // A leftover window would raise the count the editor goes by, and a test with one window
        // would really have two.
        ASSERT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0) << "a window left over from another test";
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        processor = processorOfType (juce::AudioProcessor::wrapperType_VST3);

        // An application's own default look-and-feel, which the editor's reset clears.
        juce::LookAndFeel::setDefaultLookAndFeel (&applicationDefault);
    }

    void TearDown() override
    {
        // The order matters: a closing editor may reset a window's look-and-feel, so the windows
        // must still exist, and the windows must go while the look-and-feels they point to are
        // alive.
        editor.reset();
        windows.clear();
        // Tests whose editor leaves the default alone still have it pointing at
        // applicationDefault, which dies with the fixture.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** A window as an application makes it before the editor exists: no drop shadow, a title. */
    juce::DocumentWindow& openWindow (const juce::String& name)
    {
        // Held by pointer so that the returned references survive the vector's growth: opening "B"
        // must not move "A".
        windows.push_back (std::make_unique<juce::DocumentWindow> (name, juce::Colours::black,
                                                                  juce::DocumentWindow::allButtons, true));
        // JUCE gives a top-level window a drop shadow by default; with it off, a shadow seen later
        // proves the styling.
        windows.back()->setDropShadowEnabled (false);
        return *windows.back();
    }

    void openEditor()
    {
        editor.reset (processor->createEditor());
        // A null editor fails here too, as the cast of null is null.
        ASSERT_NE (dynamic_cast<MyPluginAudioProcessorEditor*> (editor.get()), nullptr);
    }

    // Checks the reverse of each change the styling makes. isColourSpecified looks only at colours
    // set on the window itself, whereas findColour would fall back to the look-and-feel.
    static void expectUnstyled (juce::DocumentWindow& window, const juce::String& name)
    {
        SCOPED_TRACE (name.toStdString());
        EXPECT_FALSE (window.isDropShadowEnabled());
        EXPECT_FALSE (window.isColourSpecified (juce::DocumentWindow::textColourId));
        EXPECT_EQ (window.getName(), name);
        EXPECT_FALSE (usesOtherLookAndFeel (window));
        EXPECT_FALSE (hasOtherTitleBarButtons (window));
    }

    // Compares addresses: once the default is cleared, JUCE answers with a built-in object instead
    // of the fixture's.
    bool defaultIsCleared() const
    {
        return &juce::LookAndFeel::getDefaultLookAndFeel() != &applicationDefault;
    }

    juce::AudioProcessor::WrapperType savedWrapperType;
    // A V3 on purpose: LookAndFeel_V4 derives from V3 and not the reverse, so a successful cast to
    // V4 shows that JUCE's built-in default is back.
    juce::LookAndFeel_V3 applicationDefault;
    // Markers only: a window that still answers with one of these was not reset.
    juce::LookAndFeel_V2 ownLookAndFeelA, ownLookAndFeelB;
    // Declared before the editor, so that it is destroyed after it.
    std::unique_ptr<WrapperProcessor> processor;
    std::vector<std::unique_ptr<juce::DocumentWindow>> windows;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

TEST_F (EditorStandaloneStyling, StylesTheOnlyTopLevelWindowAndResetsItsLookAndFeelWhenTheEditorGoes)
{
    auto& window = openWindow ("Main window");
    openEditor();

    EXPECT_TRUE (window.isDropShadowEnabled());
    EXPECT_TRUE (window.isColourSpecified (juce::DocumentWindow::textColourId));
    EXPECT_EQ (window.findColour (juce::DocumentWindow::textColourId).getARGB(), titleTextGrey);
    EXPECT_EQ (window.getName(), juce::String());
    EXPECT_TRUE (usesOtherLookAndFeel (window));
    EXPECT_TRUE (hasOtherTitleBarButtons (window));

    // Only the window: the editor and the default look-and-feel are left as they were.
    EXPECT_EQ (&editor->getLookAndFeel(), &applicationDefault);
    EXPECT_FALSE (defaultIsCleared());

    editor.reset();

    EXPECT_TRUE (defaultIsCleared());
    EXPECT_NE (dynamic_cast<juce::LookAndFeel_V4*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    // With none of its own, a parentless window falls back to the default, so equal addresses mean
    // its own was removed.
    EXPECT_EQ (&window.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel()) << "the window kept a look-and-feel of its own";
    EXPECT_FALSE (hasOtherTitleBarButtons (window));

    // The rest of the styling stays.
    EXPECT_TRUE (window.isDropShadowEnabled());
    // The colour was set on the window itself, so changing the look-and-feel does not take it
    // away.
    EXPECT_EQ (window.findColour (juce::DocumentWindow::textColourId).getARGB(), titleTextGrey);
    EXPECT_EQ (window.getName(), juce::String());
}

TEST_F (EditorStandaloneStyling, LeavesTwoTopLevelWindowsUnstyledYetResetsTheFirstWhenTheEditorGoes)
{
    auto& a = openWindow ("A");
    auto& b = openWindow ("B");
    openEditor();

    expectUnstyled (a, "A");
    expectUnstyled (b, "B");

    // Asks JUCE which window has index 0 rather than assuming it is the one opened first. Null
    // fails the assertion below.
    auto* first = dynamic_cast<juce::DocumentWindow*> (juce::TopLevelWindow::getTopLevelWindow (0));
    ASSERT_TRUE (first == &a || first == &b);
    auto* second = first == &a ? &b : &a;
    // The two windows get different look-and-feels, so that the closing shows which one it reset:
    // the first falls back to the default, the second keeps its own.
    first->setLookAndFeel (&ownLookAndFeelA);
    second->setLookAndFeel (&ownLookAndFeelB);

    editor.reset();

    EXPECT_TRUE (defaultIsCleared());
    EXPECT_EQ (&first->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
    EXPECT_EQ (&second->getLookAndFeel(), &ownLookAndFeelB);
}

TEST_F (EditorStandaloneStyling, WithNoWindowStylesNothingButResetsAWindowOpenedMeanwhile)
{
    openEditor();

    // The window count is tested only when the editor is made.
    auto& later = openWindow ("Later");
    // Set by the test, not by the editor, so losing it shows that the reset does not depend on
    // earlier styling.
    later.setLookAndFeel (&ownLookAndFeelA);

    editor.reset();

    EXPECT_TRUE (defaultIsCleared());
    EXPECT_EQ (&later.getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel());
}

TEST_F (EditorStandaloneStyling, WithNoWindowAtAllOnlyClearsTheDefault)
{
    // With no window there is no index 0 either, so the closing must cope with finding nothing to
    // reset.
    openEditor();
    editor.reset();
    EXPECT_TRUE (defaultIsCleared());
}

//==============================================================================
class EditorUnderAnotherWrapperType : public EditorStandaloneStyling, public testing::WithParamInterface<WrapperType>
{
protected:
    void SetUp() override
    {
        // Must come first: the base sets the process-wide type to standalone, which would
        // overwrite the parameter.
        EditorStandaloneStyling::SetUp();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = GetParam();
        // Replaces the base's processor with one that calls itself standalone, so an editor going
        // by the processor's own type would style the window and fail the test.
        processor = processorOfType (juce::AudioProcessor::wrapperType_Standalone);
    }
};

TEST_P (EditorUnderAnotherWrapperType, NeitherStylesTheOnlyWindowNorResetsAnything)
{
    // One window, as in the styling test, so that the wrapper type alone accounts for the
    // different outcome.
    auto& window = openWindow ("Main window");
    openEditor();

    expectUnstyled (window, "Main window");

    // Gives a wrongly made reset something to remove; without it the window would follow the
    // default either way.
    window.setLookAndFeel (&ownLookAndFeelA);
    editor.reset();

    EXPECT_FALSE (defaultIsCleared());
    EXPECT_EQ (&window.getLookAndFeel(), &ownLookAndFeelA);
}

INSTANTIATE_TEST_SUITE_P (EditorStandaloneStyling, EditorUnderAnotherWrapperType,
                          testing::Values (juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_VST,
                                           juce::AudioProcessor::wrapperType_Undefined),
                          [] (const testing::TestParamInfo<WrapperType>& info) {
                              // JUCE's descriptions of these types are plain words such as VST3,
                              // which gtest accepts in a test name.
                              return juce::AudioProcessor::getWrapperTypeDescription (info.param);
                          });
