# Debian's JUCE 7.0.5, with our changes to two of its modules. Those two modules are copied into the
# build tree and patched there; the others are linked in unchanged beside them, so every JUCE include
# resolves inside one folder and no translation unit can reach an unpatched copy of a changed header.
# JUCE's own files are never part of the repository: only the patches in vst2host/ and vst3client/ are.

set(JUCE_DIR "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5" CACHE PATH "Folder of JUCE's CMake files")
set(JUCE_INSTALLED_MODULES "/usr/share/juce/modules" CACHE PATH "Folder of the installed JUCE modules")

set(project_juce_modules
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics juce_gui_extra
    juce_audio_basics juce_audio_processors juce_audio_plugin_client)
set(project_patched_juce_modules juce_audio_processors juce_audio_plugin_client)

set(JUCE_STAGED_MODULES "${CMAKE_BINARY_DIR}/juce-modules")

file(GLOB vst2host_patches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/vst2host/*.patch")
file(GLOB vst3client_patches CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/vst3client/*.patch")
list(SORT vst2host_patches)
list(SORT vst3client_patches)
set(juce_patches ${vst2host_patches} ${vst3client_patches})

# Restage only when the patch set changed, so an unchanged configure leaves the copies (and the
# object files built from them) alone.
set(patch_fingerprint "modules: ${project_juce_modules}\n")
foreach(patch IN LISTS juce_patches)
    file(SHA256 "${patch}" patch_hash)
    string(APPEND patch_fingerprint "${patch}:${patch_hash}\n")
endforeach()
set(stage_stamp "${JUCE_STAGED_MODULES}/.staged")
set(previous_fingerprint "")
if(EXISTS "${stage_stamp}")
    file(READ "${stage_stamp}" previous_fingerprint)
endif()

if(NOT previous_fingerprint STREQUAL patch_fingerprint)
    file(REMOVE_RECURSE "${JUCE_STAGED_MODULES}")
    file(MAKE_DIRECTORY "${JUCE_STAGED_MODULES}")
    foreach(module IN LISTS project_juce_modules)
        if(module IN_LIST project_patched_juce_modules)
            file(COPY "${JUCE_INSTALLED_MODULES}/${module}" DESTINATION "${JUCE_STAGED_MODULES}")
        else()
            file(CREATE_LINK "${JUCE_INSTALLED_MODULES}/${module}" "${JUCE_STAGED_MODULES}/${module}" SYMBOLIC)
        endif()
    endforeach()

    find_program(PATCH_EXECUTABLE patch REQUIRED)
    foreach(patch IN LISTS juce_patches)
        get_filename_component(patch_name "${patch}" NAME)
        get_filename_component(patch_folder "${patch}" DIRECTORY)
        get_filename_component(patch_folder "${patch_folder}" NAME)
        execute_process(
            COMMAND "${PATCH_EXECUTABLE}" -p1 --forward --batch --dry-run --silent -i "${patch}"
            WORKING_DIRECTORY "${JUCE_STAGED_MODULES}"
            RESULT_VARIABLE dry_run_result OUTPUT_VARIABLE dry_run_output ERROR_VARIABLE dry_run_output)
        if(NOT dry_run_result EQUAL 0)
            message(FATAL_ERROR "JUCE patch ${patch_folder}/${patch_name} does not apply to JUCE 7.0.5:\n${dry_run_output}")
        endif()
        execute_process(
            COMMAND "${PATCH_EXECUTABLE}" -p1 --forward --batch --silent -i "${patch}"
            WORKING_DIRECTORY "${JUCE_STAGED_MODULES}"
            RESULT_VARIABLE patch_result OUTPUT_VARIABLE patch_output ERROR_VARIABLE patch_output)
        if(NOT patch_result EQUAL 0)
            message(FATAL_ERROR "JUCE patch ${patch_folder}/${patch_name} failed:\n${patch_output}")
        endif()
        message(STATUS "Applied JUCE patch ${patch_folder}/${patch_name}")
    endforeach()
    file(WRITE "${stage_stamp}" "${patch_fingerprint}")
endif()

if(NOT TARGET juce::juceaide)
    add_executable(juce::juceaide IMPORTED)
    set_target_properties(juce::juceaide PROPERTIES
        IMPORTED_LOCATION "/usr/lib/x86_64-linux-gnu/juce/juceaide")
endif()
set(JUCE_MODULES_DIR "${JUCE_STAGED_MODULES}" CACHE INTERNAL "The path to JUCE modules")

include("${JUCE_DIR}/JUCEModuleSupport.cmake")
include("${JUCE_DIR}/JUCEUtils.cmake")

foreach(module IN LISTS project_juce_modules)
    juce_add_module("${JUCE_STAGED_MODULES}/${module}" ALIAS_NAMESPACE juce)
endforeach()
