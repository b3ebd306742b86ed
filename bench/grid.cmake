# The grid fill of a 25-tile forecast, and drawing the whole screen into an image.
add_executable(bench_grid ${CMAKE_CURRENT_LIST_DIR}/GridBench.cpp)
target_link_libraries(bench_grid PRIVATE tovo_app_harness benchmark::benchmark)
if(TARGET tovo_images)
  add_dependencies(bench_grid tovo_images)
endif()
