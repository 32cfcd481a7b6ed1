#pragma once

#include <cstddef>

/** The products this module can stand for, chosen by the module's file name. */
struct ProductEntry
{
    const char* name;
    int productCode;
};

/** Where a product's installer records its install folder, and the engine library inside that folder. */
struct EngineEntry
{
    int productCode;
    const char* registryKey;    // a subkey of HKEY_CURRENT_USER
    const char* engineFileName; // appended to the install folder as it is, with no separator
};

/** Compared with the product name exactly: byte for byte, case-sensitive, over the whole text. */
// clang-format off
inline constexpr ProductEntry productTable[] = {
    {"Korvathen", 8},
    {"Dravyne", 10},
    {"Tolmar", 11},
    {"Solventrix", 12},
    {"Quendor", 13},
    {"Brevola", 14},
    {"Mirrowfane", 15},
    {"Pellam", 16},
};
// clang-format on

/** Dravyne (10) is recognised by the product table but has no engine. */
inline constexpr EngineEntry engineTable[] = {
    {8, "Software\\Orvex\\Korvathen2\\", "KorvathenX64.dll"},
    {11, "Software\\Orvex\\Tolmar\\", "TolmarX64.dll"},
    {12, "Software\\Orvex\\Solventrix\\", "SolventrixX64.dll"},
    {13, "Software\\Orvex\\Quendor\\", "QuendorX64.dll"},
    {14, "Software\\Orvex\\BrevolaX\\", "BrevolaX64.dll"},
    {15, "Software\\Orvex\\Mirrowfane\\", "MirrowfaneX64.dll"},
    {16, "Software\\Orvex\\Pellam\\", "PellamX64.dll"},
};

/** The registry value under each product's key that holds its install folder, ending in a backslash. */
inline constexpr const char* installPathValueName = "Path";

/** The product loaded when the module's file name matches no row. */
inline constexpr const char* fallbackProductName = "Brevola";
inline constexpr int fallbackProductCode = 14;

/** Sizes of the loader's fixed text buffers, terminating NUL included. */
inline constexpr std::size_t productNameSize = 256;
inline constexpr std::size_t installPathSize = 1024;

/** The code of the product table row whose name equals productName, or 0 when no row matches. */
int productCodeForName (const char* productName);

/** The engine row for a product code, or nullptr for a code without an engine. */
const EngineEntry* engineEntryForCode (int productCode);
