# tests of the canvas layer (host_vcl: Graphics, Caddraw)
shapehost_add_test(vcl_canvas_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphicsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GraphicsAutoTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/CaddrawTest.cpp
  LIBS host_vcl Qt6::Qml)
