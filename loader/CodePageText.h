#pragma once

#include <juce_core/juce_core.h>

/** A NUL-terminated 8-bit text decoded as Windows decodes it in the user's ANSI code page: what the
    ANSI file and registry calls take and give. */
juce::String textFromAnsiCodePage (const char* text);

/** A NUL-terminated UTF-8 text decoded as Windows decodes it: what JUCE hands out as 8-bit text, such
    as the module's path. A byte sequence that is no UTF-8 character becomes U+FFFD. */
juce::String textFromUtf8 (const char* text);
