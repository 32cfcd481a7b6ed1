#include "InstallPath.h"

#include "ProductTable.h"
#include "RegistryKey.h"

#include <cstring>
#include <vector>

bool readInstallPath (const char* registryKey, char* out, std::size_t outSize)
{
    // Empty from the start, so that every way out below leaves it empty.
    out[0] = '\0';

    RegistryKey key;

    if (!key.openForReading (HKEY_CURRENT_USER, registryKey))
        return false;

    // With a data pointer and a size of 0, Windows answers ERROR_MORE_DATA and the size needed for every
    // value that holds data; a missing value, or one with no data at all, answers otherwise.
    BYTE sizeProbe = 0;
    DWORD dataSize = 0;

    if (RegQueryValueExA (key.get(), installPathValueName, nullptr, nullptr, &sizeProbe, &dataSize) != ERROR_MORE_DATA)
        return false;

    std::vector<BYTE> data (dataSize);

    if (RegQueryValueExA (key.get(), installPathValueName, nullptr, nullptr, data.data(), &dataSize) != ERROR_SUCCESS)
        return false;

    // A value stored without its terminating NUL ends with its data; nothing past it is read.
    const auto* text = reinterpret_cast<const char*> (data.data());
    const auto* firstNul = static_cast<const char*> (std::memchr (text, 0, dataSize));
    const std::size_t length = firstNul != nullptr ? static_cast<std::size_t> (firstNul - text) : dataSize;

    // Cutting a folder would name another folder, so one that does not fit counts as not found.
    if (length >= outSize)
        return false;

    std::memcpy (out, text, length);
    out[length] = '\0';

    key.close();
    return true;
}
