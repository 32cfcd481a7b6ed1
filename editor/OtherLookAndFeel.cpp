#include "OtherLookAndFeel.h"

#include "myLookAndFeel_V4_DocumentWindowButton.h"

namespace juce
{

OtherLookAndFeel::OtherLookAndFeel()
{
    // Changed in place and deliberately not re-applied with setColourScheme: the colour ids that
    // LookAndFeel_V4 derived from the dark scheme (TextButton::buttonColourId among them) keep their values,
    // and only the drawing that reads the scheme at paint time (the title bar and its buttons) turns darker.
    getCurrentColourScheme().setUIColour (ColourScheme::widgetBackground, Colour (0xff101010));
}

Button* OtherLookAndFeel::createDocumentWindowButton (int buttonType)
{
    Path shape;
    const auto crossThickness = 0.15f;

    if (buttonType == DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, crossThickness);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, crossThickness);

        return new myLookAndFeel_V4_DocumentWindowButton ("close", Colour (0xffaaaaaa), shape, shape);
    }

    if (buttonType == DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);

        return new myLookAndFeel_V4_DocumentWindowButton ("minimise", Colour (0xffaaaaaa), shape, shape);
    }

    if (buttonType == DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, crossThickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, crossThickness);

        Path fullscreenShape;
        fullscreenShape.startNewSubPath (45.0f, 100.0f);
        fullscreenShape.lineTo (0.0f, 100.0f);
        fullscreenShape.lineTo (0.0f, 0.0f);
        fullscreenShape.lineTo (100.0f, 0.0f);
        fullscreenShape.lineTo (100.0f, 45.0f);
        fullscreenShape.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        PathStrokeType (30.0f, PathStrokeType::mitered, PathStrokeType::butt)
            .createStrokedPath (fullscreenShape, fullscreenShape, AffineTransform(), 1.0f);

        return new myLookAndFeel_V4_DocumentWindowButton ("maximise", Colour (0xff0a830a), shape, fullscreenShape);
    }

    return nullptr;
}

} // namespace juce
