#pragma once

#include <string>

namespace vst3host
{
/** A built module installed as a bundle, as users install a VST3 module on Windows:
    <folder>\<bundle name>.vst3\Contents\x86_64-win\<DLL name>.vst3. The module chooses its product by
    the DLL's name, so installing a product means naming both after it. The destructor removes the
    bundle again, so the Vst3Module loaded from it must be destroyed first (declare the bundle before
    it). */
class ModuleBundle
{
public:
    /** Copies the built module (a Windows path, UTF-8) into a new bundle in folder; dllName empty
        means bundleName. ok() tells whether that worked. */
    ModuleBundle (const std::string& builtModule, const std::string& folder, const std::string& bundleName,
                  const std::string& dllName = {});
    ~ModuleBundle();

    ModuleBundle (const ModuleBundle&) = delete;
    ModuleBundle& operator= (const ModuleBundle&) = delete;

    bool ok() const { return copied; }
    /** The bundle folder, which hosts are pointed at. */
    const std::string& bundlePath() const { return bundle; }
    /** The DLL inside it. */
    const std::string& dllPath() const { return dll; }

private:
    std::string bundle;
    std::string dll;
    bool copied = false;
};
} // namespace vst3host
