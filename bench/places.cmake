# Reading, cutting and sorting the place lists at start-up: the shipped lists and lists 30
# times their size.
add_executable(bench_places ${CMAKE_CURRENT_LIST_DIR}/PlaceListBench.cpp)
target_link_libraries(bench_places PRIVATE tovo_app benchmark::benchmark)
target_compile_definitions(bench_places PRIVATE TOVO_PLACES_RESOURCE_DIR="${TOVO_RESOURCE_DIR}")
