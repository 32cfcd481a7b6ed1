# Every test program of the project.
add_project_test(JuceHostingTest SOURCES JuceHostingTest.cpp)
add_project_test(Vst2AbiTest SOURCES Vst2AbiTest.cpp NO_JUCE LIBRARIES test_engine_control)
