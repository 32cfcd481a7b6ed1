#include "HostText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vst3host
{
std::string toUtf8 (const Steinberg::char16* text, std::size_t maxLength)
{
    if (text == nullptr)
        return {};
    std::size_t length = 0;
    while (length < maxLength && text[length] != 0)
        ++length;
    return toUtf8 (std::wstring (text, length));
}

std::string toUtf8 (const std::wstring& text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte (CP_UTF8, 0, text.data(), static_cast<int> (text.size()), nullptr, 0, nullptr, nullptr);
    std::string result (static_cast<std::size_t> (size), '\0');
    WideCharToMultiByte (CP_UTF8, 0, text.data(), static_cast<int> (text.size()), result.data(), size, nullptr,
                         nullptr);
    return result;
}

std::wstring toWide (const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int size = MultiByteToWideChar (CP_UTF8, 0, utf8.data(), static_cast<int> (utf8.size()), nullptr, 0);
    std::wstring result (static_cast<std::size_t> (size), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, utf8.data(), static_cast<int> (utf8.size()), result.data(), size);
    return result;
}

std::string fieldText (const char* field, std::size_t fieldSize)
{
    const auto* end = std::find (field, field + fieldSize, '\0');
    return std::string (field, end);
}

void copyToString128 (const std::wstring& text, Steinberg::Vst::String128 target)
{
    const auto length = std::min<std::size_t> (text.size(), 127);
    std::copy_n (text.data(), length, target);
    target[length] = 0;
}

std::string toHex (const Steinberg::TUID id)
{
    std::string result;
    char byte[3]{};
    for (int i = 0; i < 16; ++i)
    {
        std::snprintf (byte, sizeof (byte), "%02X", static_cast<unsigned char> (id[i]));
        result += byte;
    }
    return result;
}
} // namespace vst3host
