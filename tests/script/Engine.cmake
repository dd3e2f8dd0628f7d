# The shape-script engine, the script-defined shape and the template-shapes service.
shapehost_add_test(script_engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ScriptEngineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptDefinedShapeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptEngineCacheTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScriptTestSupport.cpp
  LIBS script)
