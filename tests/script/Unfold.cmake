# The unfolding shapes as shape scripts reach them through "CAD".
shapehost_add_test(script_unfold_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/uScriptShapesUnfoldTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptTestSupport.cpp
  LIBS script)
