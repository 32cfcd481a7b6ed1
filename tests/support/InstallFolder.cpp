/*
 * Creates a numbered folder for one test, copies engine DLLs into it and deletes it at the end.
 */
#include "InstallFolder.h"

#include "TestEnvironment.h"

#include <windows.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>

namespace
{
std::atomic<int> folderCounter { 0 };
}

InstallFolder::InstallFolder (const std::string& name)
{
    // The work directory is this test program's own (one per variant), so a counter tells its
    // folders apart.
    folder = testenv::workDirectory() + name + " " + std::to_string (++folderCounter) + "\\";
    std::error_code error;
    // The counter starts anew with each run, so a folder left by an earlier run can have the same
    // name.
    std::filesystem::remove_all (std::filesystem::u8path (folder), error);
    std::filesystem::create_directories (std::filesystem::u8path (folder));
}

InstallFolder::~InstallFolder()
{
    std::error_code error;
    // The error_code overload reports a failed removal without throwing, as a destructor must not
    // throw.
    std::filesystem::remove_all (std::filesystem::u8path (folder), error);
}

void InstallFolder::addEngine (const std::string& builtFileName, const std::string& installedFileName)
{
    const auto source = testenv::enginePath (builtFileName);
    const auto target = folder + installedFileName;
    // FALSE lets the copy replace an existing file of that name.
    if (! CopyFileW (std::filesystem::u8path (source).c_str(), std::filesystem::u8path (target).c_str(), FALSE))
        throw std::runtime_error ("cannot copy " + source + " to " + target);
}
