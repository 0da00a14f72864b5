# The benchmark suite (-DVGAPAL_BENCH=ON, in a release build directory of its own; `make bench`
# runs it through tools/bench.sh): the micro-benchmarks of tests/bench/*.cpp as one executable,
# bench_vgapal, on Google Benchmark, and the bare converter of tests/bench/bare. Included after
# vgapal_core and vgapal_test_support are defined; included earlier (as a project include), it
# waits for the end of the top directory.
include_guard(GLOBAL)
option(VGAPAL_BENCH "Build the benchmark suite (tests/bench)" OFF)

function(vgapal_add_benchmarks)
    find_package(benchmark REQUIRED)
    file(GLOB BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/bench/*.cpp)
    add_executable(bench_vgapal ${BENCH_SOURCES})
    target_link_libraries(bench_vgapal PRIVATE vgapal_test_support vgapal_core
        benchmark::benchmark)
    # The floor the batch commands are measured against: a program of its own, not vgapal's code.
    find_package(Threads REQUIRED)
    add_executable(bare_convert ${CMAKE_SOURCE_DIR}/tests/bench/bare/bare_convert.cpp)
    target_link_libraries(bare_convert PRIVATE Threads::Threads)
    add_executable(hello_version ${CMAKE_SOURCE_DIR}/tests/bench/bare/hello_version.cpp)
endfunction()

if(VGAPAL_BENCH)
    if(TARGET vgapal_test_support)
        vgapal_add_benchmarks()
    else()
        cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL vgapal_add_benchmarks)
    endif()
endif()
