#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

/** Owns an open registry key and closes it when it goes, so that every early return closes it. */
class RegistryKey
{
public:
    RegistryKey() = default;
    ~RegistryKey() { close(); }

    RegistryKey (const RegistryKey&) = delete;
    RegistryKey& operator= (const RegistryKey&) = delete;

    /** Opens subKey of parent for reading; false when it cannot be opened. */
    bool openForReading (HKEY parent, const char* subKey)
    {
        close();

        HKEY opened = nullptr;

        if (RegOpenKeyExA (parent, subKey, 0, KEY_READ, &opened) != ERROR_SUCCESS)
            return false;

        key = opened;
        return true;
    }

    /** Closes the key now; nothing happens when it is not open. */
    void close()
    {
        if (key != nullptr)
            RegCloseKey (key);

        key = nullptr;
    }

    HKEY get() const noexcept { return key; }

private:
    HKEY key = nullptr;
};
