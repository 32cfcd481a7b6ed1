# One place for our compiler and link flags. Every target of ours links project_options; JUCE's own
# sources are compiled without our warning flags (see project_add_warnings).

add_library(project_options INTERFACE)
target_compile_features(project_options INTERFACE cxx_std_17)
target_compile_definitions(project_options INTERFACE UNICODE _UNICODE)
# Static runtime: neither the module nor the tests may depend on mingw's runtime DLLs.
target_link_options(project_options INTERFACE -static -static-libgcc -static-libstdc++)
target_include_directories(project_options INTERFACE
    "${PROJECT_SOURCE_DIR}/vst2host/include"
    "${PROJECT_SOURCE_DIR}/vst3client/include"
    "${PROJECT_SOURCE_DIR}/processor"
    "${PROJECT_SOURCE_DIR}/loader"
    "${PROJECT_SOURCE_DIR}/editor")

set(PROJECT_WARNING_FLAGS -Wall -Wextra -Wno-unknown-pragmas)

# Gives our own source files (not JUCE's) the warning flags, in whichever targets compile them.
function(project_add_warnings)
    cmake_parse_arguments(ARG "" "" "TARGETS;SOURCES" ${ARGN})
    set_source_files_properties(${ARG_SOURCES} TARGET_DIRECTORY ${ARG_TARGETS}
        PROPERTIES COMPILE_OPTIONS "${PROJECT_WARNING_FLAGS}")
endfunction()
