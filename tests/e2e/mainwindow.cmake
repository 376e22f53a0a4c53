# The main window end to end: the real program under Xvfb and openbox, each scenario on a display
# of its own, with a drag source of the tests' own for drops over XDND.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_executable(quillon_dragsource ${CMAKE_CURRENT_LIST_DIR}/dragsource.cpp)
target_link_libraries(quillon_dragsource PRIVATE quillon_options Qt6::Widgets)

foreach(scenario write-de write-en non-utf8-name refused-edits no-file missing-file folder
    read-only-file drop-two drop-on-edit second-copy close-esc close-box close-exit qt-option-names
    double-dash info-box)
  add_test(NAME e2e.mainwindow.${scenario}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/mainwindow.sh $<TARGET_FILE:quillon>
      $<TARGET_FILE:quillon_dragsource> $<TARGET_FILE:quillon_ping> ${scenario})
  set_tests_properties(e2e.mainwindow.${scenario} PROPERTIES TIMEOUT 120)
endforeach()
