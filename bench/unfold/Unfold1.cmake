# ExplodeTo of the cone, conical tube, elliptical cone, segmented elbow and
# circle-to-rectangle transition patterns at 360 divisions.
if(TARGET unfold)
  shapehost_add_bench(unfold1_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unfold1Bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatternBenchMain.cpp LIBS unfold host_app)
endif()
