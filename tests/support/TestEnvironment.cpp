/*
 * Builds the test paths from three environment variables, read anew on every call; one that is
 * unset or empty throws. Slashes are converted before the final backslash is checked, so
 * "Z:/engines/" becomes "Z:\engines\" without a second one.
 */
#include "TestEnvironment.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testenv
{
namespace
{
std::string requiredVariable (const char* name)
{
    const char* value = std::getenv (name);
    if (value == nullptr || *value == '\0')
        throw std::runtime_error (std::string ("environment variable not set: ") + name);
    return value;
}

std::string withFinalBackslash (std::string path)
{
    // An empty path stays empty; a lone backslash would mean the drive's root.
    if (! path.empty() && path.back() != '\\')
        path += '\\';
    return path;
}

std::string programName()
{
    char buffer[MAX_PATH] {};
    GetModuleFileNameA (nullptr, buffer, MAX_PATH);
    std::string path (buffer);
    const auto slash = path.find_last_of ("\\/");
    std::string name = slash == std::string::npos ? path : path.substr (slash + 1);
    // Searched after the folders are cut off, so a dot in a folder name does no harm:
    // "Z:\a.b\Tests.exe" gives "Tests".
    const auto dot = name.rfind ('.');
    return dot == std::string::npos ? name : name.substr (0, dot);
}
} // namespace

std::string toWindowsSeparators (std::string path)
{
    for (auto& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string engineDirectory()
{
    return withFinalBackslash (toWindowsSeparators (requiredVariable ("PROJECT_ENGINE_DIR")));
}

std::string enginePath (const std::string& fileName)
{
    return engineDirectory() + fileName;
}

std::string moduleFile()
{
    return toWindowsSeparators (requiredVariable ("PROJECT_MODULE_FILE"));
}

std::string workDirectory()
{
    const auto folder = withFinalBackslash (toWindowsSeparators (requiredVariable ("PROJECT_WORK_DIR")))
                        + programName() + "\\";
    // Creates missing parents too, accepts an existing folder and throws on failure.
    std::filesystem::create_directories (folder);
    return folder;
}
} // namespace testenv
