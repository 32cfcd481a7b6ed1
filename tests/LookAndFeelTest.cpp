// The standalone window's look-and-feel and its title-bar buttons, checked by what they paint: each
// button is rendered into an image and its pixels are read back.
#include "OtherLookAndFeel.h"
#include "myLookAndFeel_V4_DocumentWindowButton.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace
{
// Colours are written 0xAARRGGBB. This one is the widget background expected from
// OtherLookAndFeel's scheme, and the next is the same entry in JUCE's unchanged dark scheme.
constexpr juce::uint32 darkerBackground = 0xff101010;
constexpr juce::uint32 darkSchemeBackground = 0xff263238;
// The fill expected when the search for a window with a LookAndFeel_V4 comes up empty.
constexpr juce::uint32 grey = 0xff808080;
// Differs from grey by 42 in each colour channel (170 against 128), far beyond the tolerance of
// isNear, so a glyph pixel cannot pass for a grey one.
constexpr juce::uint32 lightGlyph = 0xffaaaaaa;
constexpr juce::uint32 greenGlyph = 0xff0a830a;

using juce::myLookAndFeel_V4_DocumentWindowButton;

/** Rounding of 8-bit compositing and of edges that fall on whole pixels only up to float error. */
testing::AssertionResult isNear (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    // The channels are widened to int so that the difference can be negative. With the default
    // tolerance of 3, an expected 0xaa accepts 0xa7 to 0xad.
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    // Alpha is compared as well, so a pixel that was never painted, which stays transparent, fails
    // against an opaque expected colour.
    if (near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed())
        && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "pixel " << actual.toDisplayString (true) << ", expected "
                                       << expected.toDisplayString (true);
}

testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected)
{
    // The failure from isNear already names both colours; the coordinates are appended here
    // because one test reads several pixels of the same image.
    if (auto result = isNear (image.getPixelAt (x, y), expected); ! result)
        return result << " at (" << x << ", " << y << ")";

    return testing::AssertionSuccess();
}

/** What a glyph in the given colour looks like drawn over an opaque background. */
juce::Colour over (juce::uint32 background, juce::uint32 glyph)
{
    // An opaque glyph colour comes back unchanged. A translucent one is blended: 0x99aaaaaa has
    // alpha 153/255 = 0.6, so over 0xff101010 each channel becomes about 16 * 0.4 + 170 * 0.6 =
    // 108.
    return juce::Colour (background).overlaidWith (juce::Colour (glyph));
}

/** Paints the button as juce::Button would, with the given states, into an image of its size. */
juce::Image paintedButton (juce::Button& button, bool highlighted = false, bool down = false)
{
    // The last argument clears the image to transparent, so opaque pixels read back later must
    // come from the button.
    juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
    juce::Graphics g (image);
    // paintButton is called directly, so the two flags come from the caller and not from the
    // mouse. The enabled state, the toggle state and the parents are still the button's own. The
    // cast to a reference throws std::bad_cast if the look-and-feel made another kind of button,
    // which fails the test.
    dynamic_cast<myLookAndFeel_V4_DocumentWindowButton&> (button).paintButton (g, highlighted, down);
    return image;
}

// Makes a button the way a DocumentWindow does, through the look-and-feel, but without a parent.
// The result is null if the look-and-feel makes no button for the type, so callers can test for
// that before painting.
std::unique_ptr<juce::Button> titleBarButton (juce::OtherLookAndFeel& lookAndFeel, int buttonType, int width = 100,
                                              int height = 100)
{
    // The look-and-feel hands over a raw pointer that the caller has to delete, so it is wrapped
    // at once.
    std::unique_ptr<juce::Button> button (lookAndFeel.createDocumentWindowButton (buttonType));

    if (button != nullptr)
        button->setSize (width, height);

    return button;
}

// A horizontal bar in unit coordinates, 0.15 thick. The button scales its shape to the glyph area,
// so in a 40 pixel square the bar is 40 wide and 0.15 * 40 = 6 high.
juce::Path bar()
{
    juce::Path path;
    path.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, 0.15f);
    return path;
}

// A 100 x 100 button has its glyph in the square (30, 30) to (70, 70): the centre pixel lies on every
// normal shape (cross, bar, plus) and in the hole of the full-screen glyph, the corners on none.
constexpr int centre = 50;
// Distance of the sampled pixels from the edges. In an image 100 pixels wide the opposite corner
// is read at 99 - 2 = 97.
constexpr int corner = 2;
} // namespace

//==============================================================================
class ButtonTypeWithoutAButton : public testing::TestWithParam<int>
{
};

TEST_P (ButtonTypeWithoutAButton, GivesNoButton)
{
    juce::OtherLookAndFeel lookAndFeel;
    // Held in a unique_ptr so that a button returned against expectation is still deleted.
    std::unique_ptr<juce::Button> button (lookAndFeel.createDocumentWindowButton (GetParam()));
    EXPECT_EQ (button, nullptr);
}

// 3 and 7 are combinations of the button flags, not a single button.
INSTANTIATE_TEST_SUITE_P (LookAndFeel, ButtonTypeWithoutAButton, testing::Values (0, 3, 5, 6, 7, 8, 16, -1, INT_MIN, INT_MAX));

//==============================================================================
struct TitleBarButtonRow
{
    std::string name;
    int buttonType;
    // Opaque glyph colour, expected in the normal shape and, where the toggled shape covers the
    // centre, there too.
    juce::uint32 glyph;
    bool toggledLooksTheSame; // false: the toggled shape is the full-screen glyph, hollow in its middle
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row type. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo (const TitleBarButtonRow& row, std::ostream* os)
{
    *os << row.name;
}

class TitleBarButton : public testing::TestWithParam<TitleBarButtonRow>
{
};

// The button has no parent here, so the grey fallback is the background throughout. The normal
// shape is painted first and the toggled one after the state is switched on the same button.
TEST_P (TitleBarButton, HasItsNameAndDrawsItsGlyphInItsColourOnGreyOutsideAnyWindow)
{
    const auto& row = GetParam();
    juce::OtherLookAndFeel lookAndFeel;
    auto button = titleBarButton (lookAndFeel, row.buttonType);
    ASSERT_NE (button, nullptr);
    // Checked before painting, because paintedButton casts to this type and would end the test
    // with an exception instead of a clear message.
    ASSERT_NE (dynamic_cast<myLookAndFeel_V4_DocumentWindowButton*> (button.get()), nullptr);

    EXPECT_EQ (button->getName(), juce::String (row.name));
    // DocumentWindow itself sets the toggle state of its maximise button to match full screen, so
    // a click must not flip it as well.
    EXPECT_FALSE (button->getClickingTogglesState());
    EXPECT_TRUE (button->getTooltip().isEmpty());

    const auto normal = paintedButton (*button);
    EXPECT_TRUE (pixelIs (normal, corner, corner, juce::Colour (grey)));
    EXPECT_TRUE (pixelIs (normal, 99 - corner, 99 - corner, juce::Colour (grey)));
    EXPECT_TRUE (pixelIs (normal, centre, centre, juce::Colour (row.glyph)));

    // No notification is sent; the state is wanted just for the shape that the next painting
    // picks.
    button->setToggleState (true, juce::dontSendNotification);
    const auto toggled = paintedButton (*button);
    EXPECT_TRUE (pixelIs (toggled, corner, corner, juce::Colour (grey)));
    // For the maximise row the toggled centre is the hole, so grey is expected there. That alone
    // would also hold if nothing had been drawn, which is why the glyph pixels are counted below.
    EXPECT_TRUE (pixelIs (toggled, centre, centre, juce::Colour (row.toggledLooksTheSame ? row.glyph : grey)));

    // The toggled glyph is drawn all the same, around its hollow middle.
    int glyphPixels = 0;

    for (int y = 0; y < toggled.getHeight(); ++y)
        for (int x = 0; x < toggled.getWidth(); ++x)
            glyphPixels += isNear (toggled.getPixelAt (x, y), juce::Colour (row.glyph)) ? 1 : 0;

    // A loose lower bound: the bar alone covers 40 * 6 = 240 pixels, while antialiased edge pixels
    // outside the tolerance are not counted.
    EXPECT_GT (glyphPixels, 100);
}

// The last argument builds the test names from the rows, so row names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (LookAndFeel, TitleBarButton,
                          testing::Values (TitleBarButtonRow { "close", juce::DocumentWindow::closeButton, lightGlyph, true },
                                           TitleBarButtonRow { "minimise", juce::DocumentWindow::minimiseButton, lightGlyph, true },
                                           TitleBarButtonRow { "maximise", juce::DocumentWindow::maximiseButton, greenGlyph, false }),
                          [] (const testing::TestParamInfo<TitleBarButtonRow>& info) { return info.param.name; });

//==============================================================================
TEST (OtherLookAndFeel, DarkensTheSchemesWidgetBackgroundButNotTheColourIdsDerivedFromIt)
{
    // LookAndFeel_V4 copies scheme colours into its colour ids when a scheme is set. Changing an
    // entry in place afterwards leaves those ids alone, and this test pins down that difference.
    juce::OtherLookAndFeel lookAndFeel;
    // The baseline: a default LookAndFeel_V4 starts with the dark scheme and derives its colour
    // ids from it.
    const juce::LookAndFeel_V4 plain;
    const auto dark = juce::LookAndFeel_V4::getDarkColourScheme();
    using UIColour = juce::LookAndFeel_V4::ColourScheme::UIColour;

    const auto& scheme = lookAndFeel.getCurrentColourScheme();
    EXPECT_EQ (scheme.getUIColour (UIColour::widgetBackground).getARGB(), darkerBackground);

    // Walks the whole scheme by number, so an entry other than the widget background that changes
    // by accident is reported with its index.
    for (int entry = 0; entry < (int) UIColour::numColours; ++entry)
    {
        if (entry == (int) UIColour::widgetBackground)
            continue;

        EXPECT_EQ (scheme.getUIColour ((UIColour) entry), dark.getUIColour ((UIColour) entry)) << "scheme entry " << entry;
    }

    // A fixed value, because the loop below compares two look-and-feels with each other and would
    // not notice if both moved together.
    EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::buttonColourId).getARGB(), darkSchemeBackground);

    // Every id LookAndFeel_V4 derives from the widget background keeps the dark scheme's value.
    for (const int colourId : { (int) juce::TextButton::buttonColourId, (int) juce::ComboBox::backgroundColourId,
                                (int) juce::TextEditor::backgroundColourId, (int) juce::ListBox::backgroundColourId,
                                (int) juce::Slider::backgroundColourId, (int) juce::AlertWindow::backgroundColourId,
                                (int) juce::ProgressBar::backgroundColourId, (int) juce::Toolbar::backgroundColourId })
        EXPECT_EQ (lookAndFeel.findColour (colourId), plain.findColour (colourId)) << "colour id 0x" << std::hex << colourId;
}

//==============================================================================
/** Components a title-bar button can sit in; each row puts the button somewhere among them. */
struct Surroundings
{
    // Member order matters: members are destroyed in reverse, so the look-and-feels declared first
    // outlive the windows, the holder and the button that refer to them.
    juce::OtherLookAndFeel other;
    juce::LookAndFeel_V4 plainV4;
    juce::LookAndFeel_V2 notV4;
    juce::Component holder;
    // The false keeps the windows off the desktop, so they can also be nested inside other
    // components.
    juce::ResizableWindow outerWindow { "outer", false };
    juce::ResizableWindow innerWindow { "inner", false };
    // Created through `other`, which therefore has to be declared above it. It starts without a
    // parent, and a row's arrange function decides where it goes.
    std::unique_ptr<juce::Button> button = titleBarButton (other, juce::DocumentWindow::closeButton);
    bool changedDefault = false;

    // The destructor body runs before the members are destroyed, so the default look-and-feel
    // stops referring to `other` while `other` still exists. The default is shared by the whole
    // process and must not leak into later tests.
    ~Surroundings()
    {
        button.reset();

        if (changedDefault)
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};

struct BackgroundRow
{
    std::string name;
    // Runs on a fresh Surroundings in the test body, so a row cannot influence another one through
    // the components it rearranges.
    std::function<void (Surroundings&)> arrange;
    juce::uint32 background;
};

void PrintTo (const BackgroundRow& row, std::ostream* os)
{
    *os << row.name;
}

class TitleBarButtonBackground : public testing::TestWithParam<BackgroundRow>
{
};

// Checks which look-and-feel supplies the background: the one in effect for the nearest
// ResizableWindow above the button, if it is a LookAndFeel_V4, and otherwise the grey fallback.
TEST_P (TitleBarButtonBackground, ComesFromTheNearestWindowsLookAndFeel)
{
    Surroundings s;
    ASSERT_NE (s.button, nullptr);
    GetParam().arrange (s);

    const auto image = paintedButton (*s.button);
    EXPECT_TRUE (pixelIs (image, corner, corner, juce::Colour (GetParam().background)));
    EXPECT_TRUE (pixelIs (image, 99 - corner, 99 - corner, juce::Colour (GetParam().background)));
    // The glyph colour is fixed when the button is made, so it stays the same in all rows while
    // the background follows the surroundings.
    EXPECT_TRUE (pixelIs (image, centre, centre, juce::Colour (lightGlyph)));
}

INSTANTIATE_TEST_SUITE_P (
    LookAndFeel, TitleBarButtonBackground,
    testing::Values (
        BackgroundRow { "WindowWithOtherLookAndFeel",
                        [] (Surroundings& s) {
                            s.outerWindow.setLookAndFeel (&s.other);
                            s.outerWindow.addAndMakeVisible (*s.button);
                        },
                        darkerBackground },
        BackgroundRow { "WindowWithPlainV4",
                        [] (Surroundings& s) {
                            s.outerWindow.setLookAndFeel (&s.plainV4);
                            s.outerWindow.addAndMakeVisible (*s.button);
                        },
                        darkSchemeBackground },
        BackgroundRow { "WindowWithALookAndFeelThatIsNotV4",
                        [] (Surroundings& s) {
                            // LookAndFeel_V2 has no colour scheme to read a widget background
                            // from, hence grey.
                            s.outerWindow.setLookAndFeel (&s.notV4);
                            s.outerWindow.addAndMakeVisible (*s.button);
                        },
                        grey },
        BackgroundRow { "NoWindowAboveAComponentWithOtherLookAndFeel",
                        [] (Surroundings& s) {
                            // The search is for a window, so a plain parent does not count even
                            // though its look-and-feel has the darker scheme.
                            s.holder.setLookAndFeel (&s.other);
                            s.holder.addAndMakeVisible (*s.button);
                        },
                        grey },
        BackgroundRow { "NoParentAtAll", [] (Surroundings&) {}, grey },
        BackgroundRow { "WindowTakesOtherLookAndFeelFromItsParent",
                        [] (Surroundings& s) {
                            // The window has no look-and-feel of its own and inherits one through
                            // its parent, so what counts is the one in effect for it, not the one
                            // set on it.
                            s.holder.setLookAndFeel (&s.other);
                            s.holder.addAndMakeVisible (s.outerWindow);
                            s.outerWindow.addAndMakeVisible (*s.button);
                        },
                        darkerBackground },
        BackgroundRow { "WindowUsesTheDefaultLookAndFeel",
                        [] (Surroundings& s) {
                            // Set before the default is replaced, so that the destructor of
                            // Surroundings restores it.
                            s.changedDefault = true;
                            juce::LookAndFeel::setDefaultLookAndFeel (&s.other);
                            s.outerWindow.addAndMakeVisible (*s.button);
                        },
                        darkerBackground },
        BackgroundRow { "ButtonsOwnLookAndFeelIsIgnored",
                        [] (Surroundings& s) {
                            s.outerWindow.setLookAndFeel (&s.plainV4);
                            s.outerWindow.addAndMakeVisible (*s.button);
                            // Set on the button after it has been added; the background must still
                            // come from the plain scheme of the window.
                            s.button->setLookAndFeel (&s.other);
                        },
                        darkSchemeBackground },
        BackgroundRow { "InnerWindowNotV4InsideAnOtherLookAndFeelWindow",
                        [] (Surroundings& s) {
                            // The search stops at the innermost window. Finding no LookAndFeel_V4
                            // there gives grey, although the outer window could have supplied a
                            // colour.
                            s.outerWindow.setLookAndFeel (&s.other);
                            s.outerWindow.addAndMakeVisible (s.innerWindow);
                            s.innerWindow.setLookAndFeel (&s.notV4);
                            s.innerWindow.addAndMakeVisible (*s.button);
                        },
                        grey },
        BackgroundRow { "InnerOtherLookAndFeelWindowInsideANotV4Window",
                        [] (Surroundings& s) {
                            // The reverse nesting: the inner window supplies the colour and the
                            // outer one is not consulted.
                            s.outerWindow.setLookAndFeel (&s.notV4);
                            s.outerWindow.addAndMakeVisible (s.innerWindow);
                            s.innerWindow.setLookAndFeel (&s.other);
                            s.innerWindow.addAndMakeVisible (*s.button);
                        },
                        darkerBackground },
        BackgroundRow { "SchemeChangedAfterTheButtonWasMade",
                        [] (Surroundings& s) {
                            // The scheme is changed when the button already exists and sits in its
                            // window, which shows that the background is looked up at painting
                            // time and not stored in the button.
                            s.outerWindow.setLookAndFeel (&s.other);
                            s.outerWindow.addAndMakeVisible (*s.button);
                            s.other.getCurrentColourScheme().setUIColour (
                                juce::LookAndFeel_V4::ColourScheme::widgetBackground, juce::Colour (0xff2040c0));
                        },
                        0xff2040c0 }),
    [] (const testing::TestParamInfo<BackgroundRow>& info) { return info.param.name; });

//==============================================================================
enum class Disabled
{
    no,
    itself,
    itsWindow
};

struct StateRow
{
    std::string name;
    // The colour passed to the button's constructor. It equals drawnGlyph unless the row is
    // pressed or disabled, where the alpha becomes 0x99.
    juce::uint32 colour;
    bool highlighted;
    bool down;
    Disabled disabled;
    juce::uint32 drawnGlyph; // the glyph colour the button should use, alpha included
};

void PrintTo (const StateRow& row, std::ostream* os)
{
    *os << row.name;
}

class TitleBarButtonState : public testing::TestWithParam<StateRow>
{
};

// Sets up a window with the darker scheme and paints a bar in one combination of states.
// Highlighting swaps the roles of glyph and background; pressing or disabling changes the alpha of
// the glyph colour.
TEST_P (TitleBarButtonState, SetsTheGlyphColourAndTheHighlightFill)
{
    const auto& row = GetParam();
    juce::OtherLookAndFeel other;
    juce::ResizableWindow window ("window", false);
    window.setLookAndFeel (&other);
    // The same bar serves as normal and as toggled shape. The button is declared after the window
    // and the look-and-feel, so it is destroyed first and leaves its parent while that still
    // exists.
    myLookAndFeel_V4_DocumentWindowButton button ("bar", juce::Colour (row.colour), bar(), bar());
    button.setSize (100, 100);
    window.addAndMakeVisible (button);

    // A component counts as enabled only if its parents are too, so disabling the window has to
    // dim the button in the same way as disabling the button itself.
    if (row.disabled == Disabled::itself)
        button.setEnabled (false);
    else if (row.disabled == Disabled::itsWindow)
        window.setEnabled (false);

    const auto image = paintedButton (button, row.highlighted, row.down);

    if (row.highlighted)
    {
        // Filled with the glyph colour, the glyph cut out in the background colour.
        EXPECT_TRUE (pixelIs (image, corner, corner, over (darkerBackground, row.drawnGlyph)));
        // The cut-out shows the plain background even when the fill is translucent. For
        // HighlightedAndPressed the corner is about 108 per channel, while the centre stays at 16.
        EXPECT_TRUE (pixelIs (image, centre, centre, juce::Colour (darkerBackground)));
    }
    else
    {
        EXPECT_TRUE (pixelIs (image, corner, corner, juce::Colour (darkerBackground)));
        // For the faint colour the red channel here is about 16 * 0.875 + 255 * 0.125 = 46 in the
        // normal state, and about 16 * 0.4 + 255 * 0.6 = 159 when pressed.
        EXPECT_TRUE (pixelIs (image, centre, centre, over (darkerBackground, row.drawnGlyph)));
    }
}

INSTANTIATE_TEST_SUITE_P (
    LookAndFeel, TitleBarButtonState,
    testing::Values (StateRow { "Normal", lightGlyph, false, false, Disabled::no, lightGlyph },
                     StateRow { "Pressed", lightGlyph, false, true, Disabled::no, 0x99aaaaaa },
                     StateRow { "DisabledItself", lightGlyph, false, false, Disabled::itself, 0x99aaaaaa },
                     StateRow { "DisabledThroughItsWindow", lightGlyph, false, false, Disabled::itsWindow, 0x99aaaaaa },
                     StateRow { "Highlighted", lightGlyph, true, false, Disabled::no, lightGlyph },
                     StateRow { "HighlightedAndPressed", lightGlyph, true, true, Disabled::no, 0x99aaaaaa },
                     StateRow { "HighlightedAndDisabled", lightGlyph, true, false, Disabled::itself, 0x99aaaaaa },
                     StateRow { "PressedGreen", greenGlyph, false, true, Disabled::no, 0x990a830a },
                     // The alpha is replaced, not scaled: a faint colour gets stronger when pressed.
                     StateRow { "FaintColourNormal", 0x20ff4000, false, false, Disabled::no, 0x20ff4000 },
                     StateRow { "FaintColourPressed", 0x20ff4000, false, true, Disabled::no, 0x99ff4000 },
                     StateRow { "FaintColourHighlightedAndDisabled", 0x20ff4000, true, false, Disabled::itsWindow, 0x99ff4000 }),
    [] (const testing::TestParamInfo<StateRow>& info) { return info.param.name; });

//==============================================================================
struct GlyphAreaRow
{
    std::string name;
    int width;
    // For width 103 this is 3 / 2 = 1, plus 30 = 31. For width 97, -3 / 2 gives -1 and so 29,
    // where rounding down would give 28. For width 60 it is -20 + 30 = 10.
    int glyphLeft; // first glyph column: (width - 100) / 2 truncated toward zero, plus 30
};

void PrintTo (const GlyphAreaRow& row, std::ostream* os)
{
    *os << row.name;
}

class TitleBarButtonGlyphArea : public testing::TestWithParam<GlyphAreaRow>
{
};

// The height stays at 100 and the width varies, so the glyph must keep its size of 40 pixels and
// merely shift sideways. Pixels on both sides of all four edges of the bar pin its position
// exactly.
TEST_P (TitleBarButtonGlyphArea, IsASquareOfTheButtonsHeightCentredByIntegerDivisionThenShrunk)
{
    const auto& row = GetParam();
    juce::OtherLookAndFeel lookAndFeel;
    // The minimise button is used because its glyph, the bar, reaches the left and right edges of
    // the glyph area.
    auto button = titleBarButton (lookAndFeel, juce::DocumentWindow::minimiseButton, row.width, 100);
    const auto image = paintedButton (*button);
    const juce::Colour glyph (lightGlyph), background (grey);

    // The bar spans the whole glyph area, 40 pixels wide and 6 high, centred at y = 50.
    EXPECT_TRUE (pixelIs (image, row.glyphLeft - 1, centre, background));
    EXPECT_TRUE (pixelIs (image, row.glyphLeft, centre, glyph));
    // The last glyph column: 40 columns starting at glyphLeft end at glyphLeft + 39, and the next
    // one is background again.
    EXPECT_TRUE (pixelIs (image, row.glyphLeft + 39, centre, glyph));
    EXPECT_TRUE (pixelIs (image, row.glyphLeft + 40, centre, background));

    // A column in the middle of the bar, away from its ends, for reading the upper and lower
    // edges.
    const auto x = row.glyphLeft + 20;
    EXPECT_TRUE (pixelIs (image, x, 46, background));
    // Half of the 6 pixels lies on either side of y = 50, so the bar covers rows 47 to 52.
    EXPECT_TRUE (pixelIs (image, x, 47, glyph));
    EXPECT_TRUE (pixelIs (image, x, 52, glyph));
    EXPECT_TRUE (pixelIs (image, x, 53, background));
}

INSTANTIATE_TEST_SUITE_P (LookAndFeel, TitleBarButtonGlyphArea,
                          testing::Values (GlyphAreaRow { "Square", 100, 30 },
                                           GlyphAreaRow { "WiderByThree", 103, 31 },
                                           GlyphAreaRow { "NarrowerByThree", 97, 29 },
                                           GlyphAreaRow { "MuchNarrower", 60, 10 },
                                           GlyphAreaRow { "AsWideAsATitleBarButton", 120, 40 }),
                          [] (const testing::TestParamInfo<GlyphAreaRow>& info) { return info.param.name; });

//==============================================================================
TEST (OtherLookAndFeel, DarkensAWindowsTitleBarAndGivesItsButtonsTheirColoursOnlyWhileTheWindowUsesIt)
{
    // Declared before the window so that it outlives it.
    juce::OtherLookAndFeel other;
    // The empty name leaves no title text that could cover the pixel sampled in the title bar.
    juce::DocumentWindow window ({}, juce::Colours::black, juce::DocumentWindow::allButtons, true);
    // Tall enough to give the buttons a height of about 100 pixels, so that their corner and glyph
    // pixels are well apart.
    window.setTitleBarHeight (100);
    window.setSize (800, 400);

    // Renders the window afresh on each call, so the pixel reflects the look-and-feel in effect at
    // that moment.
    const auto titleBarPixel = [&window] {
        const auto titleBar = window.getTitleBarArea();
        return window.createComponentSnapshot (window.getLocalBounds())
            .getPixelAt (titleBar.getX() + 10, titleBar.getCentreY());
    };

    // The starting point before `other` is set: the default look-and-feel paints the unchanged
    // dark scheme.
    EXPECT_TRUE (isNear (titleBarPixel(), juce::Colour (darkSchemeBackground)));

    // DocumentWindow recreates its title-bar buttons when its look-and-feel changes, so button
    // pointers have to be fetched after this call, as the loop below does.
    window.setLookAndFeel (&other);
    EXPECT_TRUE (isNear (titleBarPixel(), juce::Colour (darkerBackground)));

    // The tuples must all have the same type for the list to be deduced. The hexadecimal literals
    // do not fit into int and are therefore unsigned int, like juce::uint32.
    for (const auto& [button, glyph, dimmedGlyph] : { std::tuple { window.getCloseButton(), lightGlyph, 0x99aaaaaa },
                                                      std::tuple { window.getMinimiseButton(), lightGlyph, 0x99aaaaaa },
                                                      std::tuple { window.getMaximiseButton(), greenGlyph, 0x990a830a } })
    {
        ASSERT_NE (button, nullptr);
        SCOPED_TRACE (button->getName());
        EXPECT_NE (dynamic_cast<myLookAndFeel_V4_DocumentWindowButton*> (button), nullptr);

        const auto bounds = button->getBounds();
        // Repeats the button's own integer arithmetic for the centre of its glyph square. A button
        // 120 wide and 100 high gives 10 + 50 = 60 pixels from its left edge.
        const auto glyphCentreX = bounds.getX() + (bounds.getWidth() - bounds.getHeight()) / 2 + bounds.getHeight() / 2;

        // The window was never shown, so it is not active and DocumentWindow has disabled its buttons.
        ASSERT_FALSE (button->isEnabled());
        auto snapshot = window.createComponentSnapshot (window.getLocalBounds());
        EXPECT_TRUE (pixelIs (snapshot, bounds.getX() + corner, bounds.getY() + corner, juce::Colour (darkerBackground)));
        // The disabled button draws its glyph with alpha 0x99, so the expected pixel is the blend
        // with the title-bar colour.
        EXPECT_TRUE (pixelIs (snapshot, glyphCentreX, bounds.getCentreY(), over (darkerBackground, dimmedGlyph)));

        // Enabling the button alone is enough for the full glyph colour, since its window is
        // enabled. A new snapshot is needed because the old image does not follow the change.
        button->setEnabled (true);
        snapshot = window.createComponentSnapshot (window.getLocalBounds());
        EXPECT_TRUE (pixelIs (snapshot, bounds.getX() + corner, bounds.getY() + corner, juce::Colour (darkerBackground)));
        EXPECT_TRUE (pixelIs (snapshot, glyphCentreX, bounds.getCentreY(), juce::Colour (glyph)));
    }

    // Back to JUCE's own buttons and title bar.
    window.setLookAndFeel (nullptr);
    EXPECT_TRUE (isNear (titleBarPixel(), juce::Colour (darkSchemeBackground)));

    // The getters are called again because the buttons seen in the loop were replaced when the
    // look-and-feel was removed.
    for (auto* button : { window.getCloseButton(), window.getMinimiseButton(), window.getMaximiseButton() })
        EXPECT_EQ (dynamic_cast<myLookAndFeel_V4_DocumentWindowButton*> (button), nullptr);
}
