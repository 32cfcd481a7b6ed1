# Every test program of the project.
add_project_test(JuceHostingTest SOURCES JuceHostingTest.cpp)
add_project_test(WrapperProcessorTest SOURCES WrapperProcessorTest.cpp fakes/FakeEngineInstance.cpp)
add_project_test(WrapperProcessorPreparationTest SOURCES WrapperProcessorPreparationTest.cpp fakes/FakeEngineInstance.cpp)
add_project_test(ParameterGroupPrefixTest SOURCES ParameterGroupPrefixTest.cpp)
add_project_test(AudioPathAllocationTest SOURCES AudioPathAllocationTest.cpp fakes/FakeEngineInstance.cpp
    LIBRARIES "-Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc")
add_project_test(ModuleFactoryTest SOURCES ModuleFactoryTest.cpp NEEDS_DISPLAY SERIAL LIBRARIES vst3_test_host)
add_project_test(Vst2AbiTest SOURCES Vst2AbiTest.cpp NO_JUCE LIBRARIES test_engine_control)
add_project_test(LookAndFeelTest SOURCES LookAndFeelTest.cpp NEEDS_DISPLAY)
add_project_test(EditorStandaloneStylingTest SOURCES EditorStandaloneStylingTest.cpp fakes/FakeEngineInstance.cpp NEEDS_DISPLAY)
add_project_test(EngineForwardingTest SOURCES EngineForwardingTest.cpp LIBRARIES test_engine_control)
add_project_test(EngineBusLayoutTest SOURCES EngineBusLayoutTest.cpp LIBRARIES test_engine_control)
