# The VST3 module. Its identity is fixed here, whatever the module's file name: the file name only
# chooses which engine the loader loads.

juce_add_plugin(Korvathen
    PRODUCT_NAME "Korvathen"
    COMPANY_NAME "Orvex"
    COMPANY_WEBSITE "https://www.orvex-audio.example"
    COMPANY_EMAIL "support@orvex-audio.example"
    VERSION 1.0.0
    PLUGIN_MANUFACTURER_CODE ORVX
    PLUGIN_CODE O3KV
    FORMATS VST3
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    VST3_CATEGORIES Instrument Synth
    VST_NUM_MIDI_INS 1
    VST_NUM_MIDI_OUTS 0
    VST3_CAN_REPLACE_VST2 FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_link_libraries(Korvathen
    PRIVATE
        juce::juce_core juce::juce_events juce::juce_data_structures juce::juce_graphics
        juce::juce_gui_basics juce::juce_gui_extra juce::juce_audio_basics juce::juce_audio_processors
        juce::juce_audio_plugin_client
        korvathen_sources
    PUBLIC
        project_options juce_settings)

# One channel configuration: no input, a stereo output.
target_compile_definitions(Korvathen PUBLIC "JucePlugin_PreferredChannelConfigurations={0,2}")

# The module's version resource and export directory (its recorded name and the entry points' ordinals).
target_sources(Korvathen_VST3 PRIVATE
    "${PROJECT_SOURCE_DIR}/loader/ModuleVersion.rc"
    "${PROJECT_SOURCE_DIR}/loader/ModuleExports.def")
