#include "ShowError.h"

#include <juce_gui_basics/juce_gui_basics.h>

void showError (const char* title, const char* message)
{
    // NOTE: juce::String's plain const char* constructor converts in the same way but asserts in debug
    // builds on bytes above 127, which a module's file name may hold.
    const juce::String messageText{juce::CharPointer_ASCII (message)};
    const juce::String titleText{juce::CharPointer_ASCII (title)};

    juce::NativeMessageBox::showMessageBox (juce::MessageBoxIconType::WarningIcon, titleText, messageText, nullptr);
}
