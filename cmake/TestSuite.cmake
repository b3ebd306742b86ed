# tovo_add_suite(NAME [LIBRARIES lib...] [DEFINITIONS def...] [TIMEOUT seconds] [PREFIX text])
#
# A GoogleTest suite made of every .cpp file in the calling folder (a suite is its folder, so
# a new test file cannot be left out), built with the one test main: a headless Qt GUI
# application named like the program. Each test is registered with ctest by its own name
# (PREFIX before it), on Qt's offscreen platform, and fails after TIMEOUT seconds (60).
function(tovo_add_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 suite "" "TIMEOUT;PREFIX" "LIBRARIES;DEFINITIONS")
  if(suite_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tovo_add_suite(${name}): unknown arguments ${suite_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT suite_TIMEOUT)
    set(suite_TIMEOUT 60)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "tovo_add_suite(${name}): no .cpp file in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE tovo_test_main ${suite_LIBRARIES})
  target_compile_definitions(${name} PRIVATE ${suite_DEFINITIONS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  gtest_discover_tests(${name}
    TEST_PREFIX "${suite_PREFIX}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${suite_TIMEOUT})
endfunction()
