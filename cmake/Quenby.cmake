# quenby_library(<target> [PUBLIC <targets>...] [PRIVATE <targets>...])
# Builds a static library from every source below the calling folder. Its headers are
# included as "<folder>/<file>.h" (the folder relative to src/), through an include root that
# holds only the library's own folder: a consumer sees the headers of the libraries it links
# and of nothing else. A dependency is PUBLIC when a header of the library includes it,
# PRIVATE otherwise.
function(quenby_library target)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "quenby_library(${target}): name each dependency PUBLIC (a header of "
                        "the library includes it) or PRIVATE, not: ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  set_property(TARGET ${target} PROPERTY QUENBY_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY QUENBY_LIBRARIES ${target})
endfunction()

# quenby_tests(<folder> LIBS <targets>... [WIDGETS] [SHARDS <n>])
# One test program per library: every *.cpp in tests/<folder>/ (recursively), linked with
# the shared test main. WIDGETS gives the program a QApplication instead of a
# QCoreApplication.
#
# CTest runs the program as <n> tests, <folder>/1 ... <folder>/<n> (1 by default), each one
# process taking every n-th case (GoogleTest's sharding): starting an instrumented program per
# case cost far more than the cases themselves. A failed test lists its failed cases by name at
# the end of its output, and a crash follows the "[ RUN ]" line of the case that crashed.
function(quenby_tests folder)
  cmake_parse_arguments(ARG "WIDGETS" "SHARDS" "LIBS" ${ARGN})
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
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  foreach(shard RANGE 1 ${ARG_SHARDS})
    math(EXPR index "${shard} - 1")
    add_test(NAME ${folder}/${shard} COMMAND test_${name})
    # A share runs many cases one after the other: its limit is the sum of theirs, roughly.
    set_tests_properties(${folder}/${shard} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
      TIMEOUT 3600)
  endforeach()
endfunction()

# quenby_layering_links(<file>)
# Writes what each library links, one line "<target>|<folder>|<linked,...>", for the layering
# test.
function(quenby_layering_links file)
  get_property(libraries GLOBAL PROPERTY QUENBY_LIBRARIES)
  set(content "")
  foreach(target ${libraries})
    get_target_property(folder ${target} QUENBY_FOLDER)
    string(APPEND content
      "${target}|${folder}|$<JOIN:$<TARGET_PROPERTY:${target},LINK_LIBRARIES>,$<COMMA>>\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${content}")
endfunction()
