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
} // namespace

ScopedRegistryKey::ScopedRegistryKey (std::string subKeyToCreate)
    : subKey (withoutFinalBackslash (std::move (subKeyToCreate)))
{
    deleteTree (subKey);
    if (RegCreateKeyExA (HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error ("cannot create HKCU\\" + subKey);
}

ScopedRegistryKey::~ScopedRegistryKey()
{
    RegCloseKey (key);
    deleteTree (subKey);
}

void ScopedRegistryKey::setString (const std::string& name, const std::string& text)
{
    std::vector<unsigned char> bytes (text.begin(), text.end());
    bytes.push_back (0);
    setRaw (name, REG_SZ, bytes);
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
