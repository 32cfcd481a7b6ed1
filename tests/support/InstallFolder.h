#pragma once

#include <string>

/** A product's install folder for one test, as the product's installer would leave it: a fresh
    folder under the test program's work directory into which engine DLLs are copied. Removed again
    by the destructor (as far as Windows lets go of loaded files). */
class InstallFolder
{
public:
    /** name (UTF-8) becomes part of the folder's name; it may hold blanks, '%' or any character a
        Windows file name can hold. */
    explicit InstallFolder (const std::string& name);
    ~InstallFolder();

    InstallFolder (const InstallFolder&) = delete;
    InstallFolder& operator= (const InstallFolder&) = delete;

    /** The folder as the registry's "Path" holds it: a Windows path (UTF-8) with a final backslash. */
    const std::string& path() const { return folder; }

    /** Copies a built test engine (or fixture) into the folder under another file name. */
    void addEngine (const std::string& builtFileName, const std::string& installedFileName);

private:
    std::string folder;
};
