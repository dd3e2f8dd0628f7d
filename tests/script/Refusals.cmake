# What shape scripts cannot make, the members of the kernel shapes they
# hold, and what their runs may not do.
shapehost_add_test(script_refusals_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptRefusalsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptShapeMembersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptRunLimitsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptTestSupport.cpp
  LIBS script)
