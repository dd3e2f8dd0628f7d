# ExplodeTo of the rectangle transition, the zigzag elbow, the tees and the Y pieces.
if(TARGET unfold)
  shapehost_add_bench(unfold2_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/Unfold2Bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PatternBenchMain.cpp LIBS unfold host_app)
endif()
