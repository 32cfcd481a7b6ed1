/*
 * Gives a test a fresh HKCU key: the constructor clears what is there and creates it, the setters
 * write through the open handle, and the destructor closes and deletes. Failing to create or write
 * throws, while the results of deletion are ignored, so a key that does not exist is no error.
 */
#include "ScopedRegistryKey.h"

#include <stdexcept>

namespace
{
std::string withoutFinalBackslash (std::string key)
{
    while (! key.empty() && key.back() == '\\')
        key.pop_back();
    return key;
}

std::wstring fromUtf8 (const std::string& text)
{
    // One wide character per UTF-8 byte is always enough; "é" takes 2 bytes but 1 unit, and the
    // resize below trims the rest. A failed conversion gives an empty string.
    std::wstring wide (text.size(), L'\0');
    const auto length = MultiByteToWideChar (CP_UTF8, 0, text.data(), static_cast<int> (text.size()), wide.data(),
                                             static_cast<int> (wide.size()));
    wide.resize (static_cast<std::size_t> (length > 0 ? length : 0));
    return wide;
}
} // namespace

ScopedRegistryKey::ScopedRegistryKey (std::string subKeyToCreate)
    : subKey (withoutFinalBackslash (std::move (subKeyToCreate)))
{
    // RegCreateKeyExA opens an existing key with its values intact, so old ones must go first.
    deleteTree (subKey);
    if (RegCreateKeyExA (HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error ("cannot create HKCU\\" + subKey);
}

ScopedRegistryKey::~ScopedRegistryKey()
{
    // Closed first, because Windows keeps a deleted key until its last handle is closed.
    RegCloseKey (key);
    deleteTree (subKey);
}

void ScopedRegistryKey::setString (const std::string& name, const std::string& text)
{
    const auto wideName = fromUtf8 (name);
    const auto wideText = fromUtf8 (text);
    // The size is in bytes and counts the NUL: 4 characters give (4 + 1) * 2 = 10.
    const auto bytes = static_cast<DWORD> ((wideText.size() + 1) * sizeof (wchar_t));
    if (RegSetValueExW (key, wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*> (wideText.c_str()), bytes)
        != ERROR_SUCCESS)
        throw std::runtime_error ("cannot set value " + name + " of HKCU\\" + subKey);
}

void ScopedRegistryKey::setRaw (const std::string& name, DWORD type, const std::vector<unsigned char>& bytes)
{
    if (RegSetValueExA (key, name.c_str(), 0, type, bytes.empty() ? nullptr : bytes.data(),
                        static_cast<DWORD> (bytes.size()))
        != ERROR_SUCCESS)
        throw std::runtime_error ("cannot set value " + name + " of HKCU\\" + subKey);
}

void ScopedRegistryKey::deleteTree (const std::string& subKeyToDelete)
{
    RegDeleteTreeA (HKEY_CURRENT_USER, withoutFinalBackslash (subKeyToDelete).c_str());
    RegDeleteKeyA (HKEY_CURRENT_USER, withoutFinalBackslash (subKeyToDelete).c_str());
}
