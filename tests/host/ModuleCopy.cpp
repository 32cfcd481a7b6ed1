#include "ModuleCopy.h"

#include "HostText.h"

#include <windows.h>

namespace vst3host
{
ModuleCopy::ModuleCopy (const std::string& source, std::string target) : targetPath (std::move (target))
{
    copied = CopyFileW (toWide (source).c_str(), toWide (targetPath).c_str(), FALSE) != FALSE;
}

ModuleCopy::~ModuleCopy()
{
    if (copied)
        DeleteFileW (toWide (targetPath).c_str());
}
} // namespace vst3host
