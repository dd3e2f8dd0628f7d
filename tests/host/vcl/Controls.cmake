# tests of the widget layer (host_vclctrls: number formatting, custom panel,
# numeric edit, work area)
shapehost_add_test(vcl_controls_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SysUtilsFmtTest.cpp ${CMAKE_CURRENT_LIST_DIR}/CpControlsTest.cpp
  LIBS host_vclctrls Qt6::Test)
