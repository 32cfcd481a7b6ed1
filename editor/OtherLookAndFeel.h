#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{

/** LookAndFeel_V4's dark scheme with a darker title bar (widget background 0xff101010) and title-bar
    buttons in their own colours: close and minimise 0xffaaaaaa, maximise 0xff0a830a. Used only for the
    window of a standalone application. */
class OtherLookAndFeel : public LookAndFeel_V4
{
public:
    /** Starts from the dark scheme and darkens its widget background in place. */
    OtherLookAndFeel();

    /** Makes the close (4), minimise (1) or maximise (2) button of a DocumentWindow; nullptr for any other
        type. The caller owns the button. */
    Button* createDocumentWindowButton (int buttonType) override;
};

} // namespace juce
