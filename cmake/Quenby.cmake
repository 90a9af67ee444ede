# Library files that cannot share a batch with others: each has a helper of its own under a
# name another file of its library also uses for one of its own.
set(QUENBY_COMPILED_ALONE
  comm/conventional/convsession.cpp
  comm/conventional/convstatusreads.cpp
  comm/conventional/maps/convchains.cpp
  comm/session/sessionwrite.cpp
  diagnostics/advanced/messagecounter.cpp
  diagnostics/loopstatus/loopprogress.cpp
  diagnostics/loopstatus/panelstatus.cpp
  diagnostics/mapping/mapdeviceupdate.cpp
  diagnostics/reportdata/reportshistory.cpp
  diagnostics/reportdata/reportssensitivity.cpp
  model/panels/conventional/interlocks/korrinterlocks.cpp
  model/panels/records/configureddevice.cpp
  model/panels/records/devicerecordcodec.cpp
  model/panels/records/recordcopies.cpp
  model/panels/records/vexodialerrecords.cpp
  model/panels/records/vexopanelrecord.cpp
  model/panels/records/vexopointrecords.cpp
  model/panels/upgrade/converterdoc.cpp
  model/panels/upgrade/vexo1tovexo2.cpp
  model/panels/upgrade/vexo2tovexo3.cpp
  model/properties/conv/propzones.cpp
  model/properties/propmeta.cpp
  reports/conventional/convreportlayout.cpp
  reports/conventional/reportconvhistory.cpp
  reports/conventional/reportconvpaneldiff.cpp
  reports/conventional/reportkorrpanel.cpp
  reports/conventional/reportkorrpaneldiff.cpp
  reports/conventional/reportpanelstatus.cpp
  reports/project/reportproject.cpp
  reports/vexo/dialerreportlines.cpp
  reports/vexo/reportrel.cpp
  reports/vexo/vexohistoryreports.cpp
  ui/diagnostics/map/devicemismatchesform.cpp
  ui/shell/zorvikconfigure.cpp
  ui/shell/zorvikconvpages.cpp
  ui/widgets/keptframe.cpp)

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
  if(QUENBY_UNITY_LIBRARIES)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(source ${sources})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${source})
      if(relative IN_LIST QUENBY_COMPILED_ALONE)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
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
  if(QUENBY_TEST_BATCH GREATER 1)
    # The cases are batched; shared fixtures (files not named *_test.cpp) define what their
    # headers declare and are compiled alone.
    set(cases ${sources})
    list(FILTER cases INCLUDE REGEX "_test\\.cpp$")
    quenby_test_batches(test_${name} "${cases}" compiled)
    add_executable(test_${name} ${compiled} ${sources})
    set_source_files_properties(${cases} PROPERTIES HEADER_FILE_ONLY ON)
    # A fixture of a file's anonymous namespace is that batch's own: nothing to warn about
    # (GCC warns of it in an included file).
    target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  else()
    add_executable(test_${name} ${sources})
  endif()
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

# quenby_test_batches(<target> <sources> <out-var>)
# Test files are compiled QUENBY_TEST_BATCH at a time: each spends most of its compile time
# parsing the same standard, Qt and GoogleTest headers, which a batch parses once. A batch is a
# generated file that includes every header its files include, then each file inside a
# namespace of its own, so that the helpers of one file's anonymous namespace never meet those of
# another, and undefines the macros each file defined. The files themselves are unchanged and
# still compile alone (QUENBY_TEST_BATCH=1); errors and test failures name them and their lines.
function(quenby_test_batches target sources out)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(batches "")
  set(index 0)
  set(number 0)
  list(LENGTH sources count)
  while(index LESS count)
    set(headers "")
    set(bodies "")
    foreach(slot RANGE 1 ${QUENBY_TEST_BATCH})
      if(index GREATER_EQUAL count)
        break()
      endif()
      list(GET sources ${index} source)
      math(EXPR index "${index} + 1")
      get_filename_component(dir ${source} DIRECTORY)
      # A file's includes are copied into its batch: an include added or removed later must
      # write the batch again, or the header lands inside the first file's namespace.
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
      file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      foreach(line ${includes})
        # Named from tests/ (an include root of every test program): the batch lives elsewhere,
        # and its text stays the same in every checkout.
        if(line MATCHES "\"([^\"]+)\"")
          if(EXISTS ${dir}/${CMAKE_MATCH_1})
            file(RELATIVE_PATH header ${CMAKE_SOURCE_DIR}/tests ${dir}/${CMAKE_MATCH_1})
            set(line "#include \"${header}\"")
          endif()
        endif()
        string(STRIP "${line}" line)
        list(APPEND headers "${line}")
      endforeach()
      file(RELATIVE_PATH file ${CMAKE_SOURCE_DIR}/tests ${source})
      string(APPEND bodies "namespace quenby_test_file_${index} {\n#include \"${file}\"\n}\n")
      file(STRINGS ${source} defines REGEX "^[ \t]*#[ \t]*define[ \t]+[A-Za-z_]")
      foreach(line ${defines})
        if(line MATCHES "define[ \t]+([A-Za-z_][A-Za-z_0-9]*)")
          string(APPEND bodies "#undef ${CMAKE_MATCH_1}\n")
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES headers)
    list(JOIN headers "\n" headers)
    math(EXPR number "${number} + 1")
    set(batch ${folder}/batch_${number}.cpp)
    # Written only when it changes, so that configuring again rebuilds nothing.
    file(CONFIGURE OUTPUT ${batch} CONTENT "// Generated: test files compiled together.\n${headers}\n${bodies}" @ONLY)
    list(APPEND batches ${batch})
  endwhile()
  set(${out} ${batches} PARENT_SCOPE)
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

# quenby_modules_beside(<program> <module targets>...)
# The program's modules (foundation/modules/programmodule.h) are looked for beside the program
# that loads them: a test or benchmark program that reaches one gets a copy beside it.
function(quenby_modules_beside program)
  foreach(module ${ARGN})
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${module}>
              $<TARGET_FILE_DIR:${program}>
      VERBATIM)
    add_dependencies(${program} ${module})
  endforeach()
endfunction()
