#include "ModulePath.h"

#include <cstring>

void productNameFromModulePath (const char* modulePath, char* productName, std::size_t productNameSize)
{
    std::memset (productName, 0, productNameSize);

    const char* lastBackslash = std::strrchr (modulePath, '\\');
    const char* fileName = lastBackslash != nullptr ? lastBackslash + 1 : modulePath;

    constexpr std::size_t droppedSuffixLength = 5;
    const std::size_t fileNameLength = std::strlen (fileName);

    if (fileNameLength <= droppedSuffixLength)
        return;

    std::size_t nameLength = fileNameLength - droppedSuffixLength;

    if (nameLength > productNameSize - 1)
        nameLength = productNameSize - 1;

    std::memcpy (productName, fileName, nameLength);
}
