# host_vcl: colours, pens, brushes, fonts, the canvas over QImage/QPainter,
# bitmaps, images, the canvas as scripts reach it, and the CAD view's canvas
# extension (TCanvasHelper).
add_library(host_vcl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Caddraw.cpp
)
target_include_directories(host_vcl PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(host_vcl PUBLIC host_gks Qt6::Core Qt6::Gui PRIVATE host_app)
set_target_properties(host_vcl PROPERTIES AUTOMOC ON)
