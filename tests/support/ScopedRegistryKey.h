#pragma once

#include <windows.h>

#include <string>
#include <vector>

/** A key under HKEY_CURRENT_USER that exists for one test: created (with any missing parents) by the
    constructor, deleted with everything below it by the destructor. Values may be of any type and
    length, with or without a terminating NUL, so tests can store what an installer never would. */
class ScopedRegistryKey
{
public:
    /** subKey as the loader names it, e.g. "Software\\Orvex\\Korvathen2\\" (a final backslash is fine). */
    explicit ScopedRegistryKey (std::string subKey);
    ~ScopedRegistryKey();

    ScopedRegistryKey (const ScopedRegistryKey&) = delete;
    ScopedRegistryKey& operator= (const ScopedRegistryKey&) = delete;

    /** Stores a REG_SZ value including its terminating NUL, as an installer does: UTF-8 text written
        through the Unicode API, so that a reader through the ANSI API gets it in its code page. */
    void setString (const std::string& name, const std::string& text);

    /** Stores raw bytes under any type: no NUL is added. */
    void setRaw (const std::string& name, DWORD type, const std::vector<unsigned char>& bytes);

    /** Removes the whole key of a product, e.g. one left over from an earlier test. */
    static void deleteTree (const std::string& subKey);

private:
    std::string subKey;
    HKEY key = nullptr;
};
