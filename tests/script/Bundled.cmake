# The shape scripts shipped in the program folder.
shapehost_add_test(bundled_scripts_tests SOURCES BundledScriptsTest.cpp LIBS script)
