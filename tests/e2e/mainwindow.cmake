# The main window end to end: the real program under Xvfb and openbox, each scenario on a display
# of its own, with a drag source of the tests' own for drops over XDND.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
add_executable(quillon_dragsource ${CMAKE_CURRENT_LIST_DIR}/dragsource.cpp)
target_link_libraries(quillon_dragsource PRIVATE quillon_options Qt6::Widgets PkgConfig::XCB)

foreach(scenario write-de write-en non-utf8-name refused-edits no-file missing-file folder
    read-only-file drop-two drop-as-copy drop-on-edit second-copy close-esc close-box close-exit
    qt-option-names
    double-dash info-box)
  add_test(NAME e2e.mainwindow.${scenario}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/mainwindow.sh $<TARGET_FILE:quillon>
      $<TARGET_FILE:quillon_dragsource> $<TARGET_FILE:quillon_ping> ${scenario})
  set_tests_properties(e2e.mainwindow.${scenario} PROPERTIES TIMEOUT 120)
endforeach()

# The write on FUSE file systems, as root where /dev/fuse and loop devices exist (skipped
# elsewhere): bindfs over a folder and exFAT through exfat-fuse, which pass on a change of the
# last-write time only with the access time given, and a file system of the tests' own that drops
# every change of times, whose write must ring the bell. The bell is heard through XKB.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB_XKB REQUIRED IMPORTED_TARGET xcb xcb-xkb)
add_executable(quillon_bell ${CMAKE_CURRENT_LIST_DIR}/bell.cpp)
target_link_libraries(quillon_bell PRIVATE quillon_options PkgConfig::XCB_XKB)
option(QUILLON_FUSE_TESTS "Require libfuse 3 for the file system that drops times" OFF)
if(QUILLON_FUSE_TESTS)
  pkg_check_modules(FUSE3 REQUIRED IMPORTED_TARGET fuse3)
else()
  pkg_check_modules(FUSE3 IMPORTED_TARGET fuse3)
endif()
set(droptimes "")
if(FUSE3_FOUND)
  add_executable(quillon_droptimes ${CMAKE_CURRENT_LIST_DIR}/droptimes.cpp)
  target_link_libraries(quillon_droptimes PRIVATE quillon_options PkgConfig::FUSE3)
  set(droptimes $<TARGET_FILE:quillon_droptimes>)
endif()
foreach(scenario write-bindfs write-exfat write-dropped)
  add_test(NAME e2e.mainwindow.${scenario}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/mainwindow.sh $<TARGET_FILE:quillon>
      $<TARGET_FILE:quillon_dragsource> $<TARGET_FILE:quillon_ping> ${scenario})
  set_tests_properties(e2e.mainwindow.${scenario} PROPERTIES
    TIMEOUT 120
    SKIP_RETURN_CODE 77
    ENVIRONMENT "QUILLON_BELL=$<TARGET_FILE:quillon_bell>;QUILLON_DROPTIMES=${droptimes}")
endforeach()
