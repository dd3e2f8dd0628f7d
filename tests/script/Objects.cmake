# The script objects called from C++: the shape-building agents, "CAD",
# the point list and "Graphics".
shapehost_add_test(script_objects_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uScriptShapesAgentsTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/uScriptShapesCADTest.cpp
  LIBS script)
shapehost_add_test(script_graphics_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/uScriptShapesGraphicsTest.cpp
  LIBS script_graphics host_vcl)
