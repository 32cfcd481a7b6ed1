#pragma once

#include "Vst3Interfaces.h"

#include <cstddef>
#include <string>

namespace vst3host
{
/** UTF-8 form of a UTF-16 text of at most maxLength units, which need not be NUL-terminated within them
    (a plug-in's String128 is read as far as its end at most). */
std::string toUtf8 (const Steinberg::char16* text, std::size_t maxLength);

std::string toUtf8 (const std::wstring& text);

std::wstring toWide (const std::string& utf8);

/** An 8-bit text field of the SDK's records (names, categories, versions), read up to its first NUL
    or its end. */
std::string fieldText (const char* field, std::size_t fieldSize);

/** Copies text into a String128, cut to 127 units and NUL-terminated. */
void copyToString128 (const std::wstring& text, Steinberg::Vst::String128 target);

/** The 16 bytes of a class ID in memory order as upper-case hex, e.g. "01EFCDAB8291EBFA...". */
std::string toHex (const Steinberg::TUID id);
} // namespace vst3host
