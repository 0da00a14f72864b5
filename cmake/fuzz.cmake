# libFuzzer targets, one per reader of outside data (tests/fuzz/*.cpp, each one executable
# fuzz_<name>), built with clang, AddressSanitizer and UndefinedBehaviorSanitizer. Needs a build
# directory of its own configured with -DCMAKE_CXX_COMPILER=clang++ -DVGAPAL_FUZZ=ON; tools/fuzz.sh
# does that. Included after the layers' libraries are defined.
option(VGAPAL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(VGAPAL_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VGAPAL_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
    endif()
    set(VGAPAL_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    # The program's code (every layer's library) is instrumented for coverage and checked by the
    # sanitizers.
    foreach(layer ${VGAPAL_LAYER_LIBRARIES})
        target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link)
        target_compile_options(${layer} PUBLIC ${VGAPAL_FUZZ_SANITIZERS})
        target_link_options(${layer} PUBLIC -fsanitize=address,undefined)
    endforeach()
    # The file services run once for every byte a reader takes; tracing their comparisons would
    # cost most of the fuzzers' time and tells nothing about the readers. The name mapping keeps it.
    # So does the colour matching, which walks a table of all 2^18 colours of 6 bits for every
    # picture, and the import by colour's target, which checks every pixel against the palette:
    # their comparisons are of table entries and results, not of the input's bytes.
    file(GLOB VGAPAL_FILE_LAYER_SOURCES ${CMAKE_SOURCE_DIR}/platform/dos/dos_*.cpp)
    list(FILTER VGAPAL_FILE_LAYER_SOURCES EXCLUDE REGEX "dos_names\\.cpp$")
    set_source_files_properties(${VGAPAL_FILE_LAYER_SOURCES}
        ${CMAKE_SOURCE_DIR}/interchange/colour_match.cpp
        ${CMAKE_SOURCE_DIR}/tests/fuzz/colour_import.cpp PROPERTIES
        COMPILE_OPTIONS -fno-sanitize-coverage=trace-cmp)

    file(GLOB FUZZ_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/support/*.cpp)
    add_library(vgapal_fuzz_support STATIC ${FUZZ_SUPPORT_SOURCES})
    target_compile_options(vgapal_fuzz_support PRIVATE -fsanitize=fuzzer-no-link)
    target_link_libraries(vgapal_fuzz_support PUBLIC vgapal_core)

    file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*.cpp)
    set(VGAPAL_FUZZ_TARGETS "")
    foreach(fuzz_source ${FUZZ_SOURCES})
        get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
        add_executable(fuzz_${fuzz_name} ${fuzz_source})
        target_compile_options(fuzz_${fuzz_name} PRIVATE -fsanitize=fuzzer)
        target_link_options(fuzz_${fuzz_name} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(fuzz_${fuzz_name} PRIVATE vgapal_fuzz_support vgapal_core)
        list(APPEND VGAPAL_FUZZ_TARGETS fuzz_${fuzz_name})
    endforeach()
    add_custom_target(fuzz_targets DEPENDS ${VGAPAL_FUZZ_TARGETS})
endif()
