# JUCE's configuration for every target that compiles JUCE: the Windows defines that matter under
# mingw, VST2 and VST3 hosting through our own VST2 interface header, no JUCE splash screen over the
# engine's editor, and the system zlib/libpng/libjpeg (Debian removed JUCE's bundled copies; the
# latter two are cross-built into the build tree).

find_library(PROJECT_PNG_LIBRARY NAMES png16 png PATHS "${PROJECT_DEPS_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
find_library(PROJECT_JPEG_LIBRARY NAMES jpeg PATHS "${PROJECT_DEPS_PREFIX}/lib" NO_DEFAULT_PATH REQUIRED)
find_library(PROJECT_ZLIB_LIBRARY NAMES libz.a z REQUIRED)

add_library(juce_settings INTERFACE)
target_compile_definitions(juce_settings INTERFACE
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_PLUGINHOST_VST=1
    JUCE_PLUGINHOST_VST3=1
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_JPEGLIB_CODE=0)
target_include_directories(juce_settings INTERFACE
    "${PROJECT_SOURCE_DIR}/cmake/jpeg-wrapper"
    "${PROJECT_DEPS_PREFIX}/include"
    "${PROJECT_SOURCE_DIR}/vst2host/include")
target_link_libraries(juce_settings INTERFACE
    "${PROJECT_PNG_LIBRARY}" "${PROJECT_JPEG_LIBRARY}" "${PROJECT_ZLIB_LIBRARY}")
