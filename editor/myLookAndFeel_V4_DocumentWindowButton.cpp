#include "myLookAndFeel_V4_DocumentWindowButton.h"

namespace juce
{

myLookAndFeel_V4_DocumentWindowButton::myLookAndFeel_V4_DocumentWindowButton (const String& name,
                                                                              Colour glyphColour,
                                                                              const Path& normal,
                                                                              const Path& toggled)
    : Button (name), colour (glyphColour), normalShape (normal), toggledShape (toggled)
{
}

void myLookAndFeel_V4_DocumentWindowButton::paintButton (Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                         bool shouldDrawButtonAsDown)
{
    // Read at every paint so the button follows the window's look-and-feel as it is now.
    auto background = Colours::grey;

    if (auto* window = findParentComponentOfClass<ResizableWindow>())
        if (auto* windowLookAndFeel = dynamic_cast<LookAndFeel_V4*> (&window->getLookAndFeel()))
            background = windowLookAndFeel->getCurrentColourScheme().getUIColour (
                LookAndFeel_V4::ColourScheme::widgetBackground);

    g.fillAll (background);

    // withAlpha replaces the alpha (0.6 gives 0x99) rather than scaling the colour's own.
    g.setColour ((! isEnabled() || shouldDrawButtonAsDown) ? colour.withAlpha (0.6f) : colour);

    if (shouldDrawButtonAsHighlighted)
    {
        g.fillAll();
        g.setColour (background);
    }

    auto& shape = getToggleState() ? toggledShape : normalShape;

    // A square as tall as the button, centred horizontally with integer arithmetic, then shrunk by 30 % of
    // the height on each side.
    const auto glyphArea = Justification (Justification::centred)
                               .appliedToRectangle (Rectangle<int> (getHeight(), getHeight()), getLocalBounds())
                               .toFloat()
                               .reduced ((float) getHeight() * 0.3f);

    g.fillPath (shape, shape.getTransformToScaleToFit (glyphArea, true));
}

} // namespace juce
