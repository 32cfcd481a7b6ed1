#include "ModuleBundle.h"

#include "HostText.h"

#include <windows.h>

namespace vst3host
{
namespace
{
const char* const bundleExtension = ".vst3";
const char* const dllFolder = "\\Contents\\x86_64-win";
} // namespace

ModuleBundle::ModuleBundle (const std::string& builtModule, const std::string& folder, const std::string& bundleName,
                            const std::string& dllName)
    : bundle (folder + (folder.empty() || folder.back() == '\\' ? "" : "\\") + bundleName + bundleExtension),
      dll (bundle + dllFolder + "\\" + (dllName.empty() ? bundleName : dllName) + bundleExtension)
{
    CreateDirectoryW (toWide (bundle).c_str(), nullptr);
    CreateDirectoryW (toWide (bundle + "\\Contents").c_str(), nullptr);
    CreateDirectoryW (toWide (bundle + dllFolder).c_str(), nullptr);
    copied = CopyFileW (toWide (builtModule).c_str(), toWide (dll).c_str(), FALSE) != FALSE;
}

ModuleBundle::~ModuleBundle()
{
    DeleteFileW (toWide (dll).c_str());
    RemoveDirectoryW (toWide (bundle + dllFolder).c_str());
    RemoveDirectoryW (toWide (bundle + "\\Contents").c_str());
    RemoveDirectoryW (toWide (bundle).c_str());
}
} // namespace vst3host
