# host_vclctrls: the widget layer of the platform and the component pack
# (custom panel, numeric edit), Delphi-style number formatting and the
# monitors' work areas.
add_library(host_vclctrls STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpNumericEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CpPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Monitor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysUtilsFmt.cpp
)
set_target_properties(host_vclctrls PROPERTIES AUTOMOC ON)
target_include_directories(host_vclctrls PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(host_vclctrls PUBLIC host_vcl Qt6::Widgets)
