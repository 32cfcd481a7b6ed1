#pragma once

#include <string>

namespace vst3host
{
/** A copy of a built module under another file name, e.g. "<dir>\\Pellam.vst3": the module chooses
    its product by its own file name, so tests load such copies. The destructor deletes the copy, so
    the Vst3Module loaded from it must be destroyed first (declare the ModuleCopy before it). */
class ModuleCopy
{
public:
    /** Copies source to target (Windows paths, UTF-8), replacing an older file there; ok() tells
        whether that worked. */
    ModuleCopy (const std::string& source, std::string target);
    ~ModuleCopy();

    ModuleCopy (const ModuleCopy&) = delete;
    ModuleCopy& operator= (const ModuleCopy&) = delete;

    bool ok() const { return copied; }
    const std::string& path() const { return targetPath; }

private:
    std::string targetPath;
    bool copied = false;
};
} // namespace vst3host
