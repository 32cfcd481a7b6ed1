#pragma once

#include <cstddef>

/** Writes the module's file name without its last five bytes into productName, NUL-terminated.
    The file name is what follows the path's last backslash (the whole path when it has none). The five
    bytes are dropped unseen: they are ".vst3" for a module named as its installer names it. A file name
    of five bytes or fewer gives the empty name; a name longer than productNameSize - 1 bytes is cut to
    fit, which no product name is. productNameSize must be at least 1. */
void productNameFromModulePath (const char* modulePath, char* productName, std::size_t productNameSize);
