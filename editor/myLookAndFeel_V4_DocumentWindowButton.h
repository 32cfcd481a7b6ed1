#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{

/** A title-bar button of a DocumentWindow: a glyph on the window's widget background, drawn the same way
    as LookAndFeel_V4's own title-bar buttons but in a colour of our choosing. Created by
    OtherLookAndFeel::createDocumentWindowButton; the window owns it. */
class myLookAndFeel_V4_DocumentWindowButton : public Button
{
public:
    /** Takes copies of the glyph colour and of the shapes shown while the toggle state is off and on. */
    myLookAndFeel_V4_DocumentWindowButton (const String& name, Colour glyphColour, const Path& normal,
                                           const Path& toggled);

    /** Fills the button with the nearest window's widget background (grey when that window's look-and-feel
        is not a LookAndFeel_V4, or when there is no window) and draws the glyph scaled into the middle. */
    void paintButton (Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    Colour colour;
    Path normalShape;
    Path toggledShape;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (myLookAndFeel_V4_DocumentWindowButton)
};

} // namespace juce
