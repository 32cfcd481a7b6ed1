#pragma once

#include <string>

/** Where the test run keeps what the tests load, as Windows paths (Wine's Z: drive). CTest passes
    them in the environment; see tests/CMakeLists.txt. */
namespace testenv
{
/** Folder holding the built test engine DLLs, with a final backslash. */
std::string engineDirectory();

/** Full path of one built test engine, e.g. enginePath ("KorvathenX64.dll"). */
std::string enginePath (const std::string& fileName);

/** The built VST3 module's inner DLL. */
std::string moduleFile();

/** A scratch folder for this test program, created on first use, with a final backslash. */
std::string workDirectory();

/** Turns forward slashes into backslashes. */
std::string toWindowsSeparators (std::string path);
} // namespace testenv
