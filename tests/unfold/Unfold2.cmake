# The rectangle transition, the obround zigzag elbow, the pipe tees and the
# Y pieces.
if(TARGET unfold)
  shapehost_add_test(unfold2_tests SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UnfoldTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFlatEccentricRectConicalTubeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TLongPipeZigzagElbowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TCirPipeTeeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TVarDiaEccentricCirPipeTeeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TEqualDiaSamePlaneYTypeTeeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TEqualDiaDifPlaneYTypeTeeTest.cpp
    LIBS unfold)
endif()
