#pragma once

#include <cstddef>

/** Reads the install folder (value "Path" of registryKey under HKEY_CURRENT_USER) into out, exactly as
    stored: its bytes up to the first NUL or the end of the data, then a NUL. True when the value was
    read. False, with out left as the empty text, when the key cannot be opened, the value is missing,
    holds no data or cannot be read, or its text does not fit into outSize bytes with the NUL.
    outSize must be at least 1. */
bool readInstallPath (const char* registryKey, char* out, std::size_t outSize);
