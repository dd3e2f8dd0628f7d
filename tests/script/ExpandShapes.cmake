# The duct-shape scripts shipped in the program folder's
# ShapeResources/ExpandShapes/: the checks every script passes, and each
# group of scripts' own checks (ExpandShapes*Test.cpp).
file(GLOB EXPAND_SHAPES_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/ExpandShapes*Test.cpp)
shapehost_add_test(expand_scripts_tests
  SOURCES ${EXPAND_SHAPES_TESTS} ${CMAKE_CURRENT_LIST_DIR}/ExpandShapesSupport.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ScriptTestSupport.cpp
  LIBS script host_nest)
