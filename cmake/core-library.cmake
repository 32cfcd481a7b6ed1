# JUCE (without the plug-in client) and our processor, loader and editor code, compiled once into a
# static library that the tests, the demo and the benchmark share. JUCE compiles a module's sources
# into every target that links it, so the modules are linked PRIVATE here and only their include
# folders and definitions are passed on.

add_library(korvathen_core STATIC)
target_link_libraries(korvathen_core
    PRIVATE
        juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics
        juce::juce_gui_basics juce::juce_gui_extra juce::juce_audio_basics juce::juce_audio_processors
        korvathen_sources
    PUBLIC
        project_options juce_settings)
target_compile_definitions(korvathen_core PRIVATE JUCE_STANDALONE_APPLICATION=1)
target_include_directories(korvathen_core SYSTEM INTERFACE
    $<TARGET_PROPERTY:korvathen_core,INCLUDE_DIRECTORIES>)
target_compile_definitions(korvathen_core INTERFACE
    $<TARGET_PROPERTY:korvathen_core,COMPILE_DEFINITIONS>)
