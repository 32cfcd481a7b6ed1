#include "CodePageText.h"

#ifndef NOMINMAX
# define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
# define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

namespace
{
juce::String textFromCodePage (const char* text, UINT codePage)
{
    // Lengths with the NUL, so that the wide text is NUL-terminated too.
    const int wideLength = MultiByteToWideChar (codePage, 0, text, -1, nullptr, 0);

    if (wideLength <= 1)
        return {};

    std::vector<wchar_t> wide (static_cast<std::size_t> (wideLength));
    MultiByteToWideChar (codePage, 0, text, -1, wide.data(), wideLength);
    return juce::String (wide.data());
}
} // namespace

juce::String textFromAnsiCodePage (const char* text)
{
    return textFromCodePage (text, CP_ACP);
}

juce::String textFromUtf8 (const char* text)
{
    return textFromCodePage (text, CP_UTF8);
}
