#pragma once

/** The loader's warning texts, each shown at most once per plug-in instance, in this order. */

/** The module's file name matches no product; the Brevola engine is loaded instead. */
inline constexpr const char* invalidFileNameMessage =
    "Error!\nInvalid file name of the vst3 version.You must reinstall the plugin to fix it.";

/** The product's install folder could not be read from the registry. */
inline constexpr const char* missingPathMessage =
    "Error!\nThe reference path to the plugin is missing in the Registry.\n"
    "You must run the Standalone-version or reinstall the plugin to fix it.";

/** The engine library cannot be opened for reading. */
inline constexpr const char* missingFileMessage =
    "Critical error!\nYour installation is damaged!\nAn important file is missing.\n\n"
    "Solution: You must run the installer to fix it.\n"
    "Do not delete or move files after you installed the plugin!";

/** No engine instance could be made from the engine library. */
inline constexpr const char* instanceFailedMessage = "Critical error!\nThe Wrapper instance could not be created!";
