# Every test program of the project.
add_project_test(JuceHostingTest SOURCES JuceHostingTest.cpp)
