#include "ShowError.h"

#include "CodePageText.h"

#include <juce_gui_basics/juce_gui_basics.h>

void showError (const char* title, const char* message)
{
    const juce::String messageText = textFromUtf8 (message);
    const juce::String titleText = textFromUtf8 (title);

    juce::NativeMessageBox::showMessageBox (juce::MessageBoxIconType::WarningIcon, titleText, messageText, nullptr);
}
