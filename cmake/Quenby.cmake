# quenby_library(<target> [DEPS <targets>...])
# Builds a static library from every source below the calling folder. Headers are
# included as "<folder>/<file>.h" relative to src/.
function(quenby_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# quenby_tests(<folder> LIBS <targets>... [WIDGETS])
# One test program per library: every *.cpp in tests/<folder>/ (recursively), linked with
# the shared test main. WIDGETS gives the program a QApplication instead of a
# QCoreApplication.
function(quenby_tests folder)
  cmake_parse_arguments(ARG "WIDGETS" "" "LIBS" ${ARGN})
  string(REPLACE "/" "_" name ${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  if(ARG_WIDGETS)
    target_link_libraries(test_${name} PRIVATE quenby_test_main_widgets)
  else()
    target_link_libraries(test_${name} PRIVATE quenby_test_main)
  endif()
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
