# The shared unfolding routines and the cone, conical tube, elliptical cone,
# segmented elbow and circle-to-rectangle transition patterns.
if(TARGET unfold)
  file(GLOB UNFOLD1_TEST_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/UnfoldCommonTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnfoldTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFlatEccentricConeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TSlopeEccentricConeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TConicalTubeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TEllipticalConeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TVarDiameterPipeElbowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFlatEccentricCirSquareConeTest.cpp)
  shapehost_add_test(unfold1_tests SOURCES ${UNFOLD1_TEST_SOURCES} LIBS unfold)
endif()
