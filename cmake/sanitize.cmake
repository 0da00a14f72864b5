# The AddressSanitizer + UndefinedBehaviorSanitizer build of the whole program and its tests
# (-DVGAPAL_SANITIZE=ON, in a build directory of its own). Any report ends the test that caused
# it: nothing is recovered from, and leaks count as failures.
option(VGAPAL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(VGAPAL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
    # ctest reads this file before it runs a test, so every test (and the discovery of the
    # GoogleTest cases) runs with the same sanitizer settings, from `make sanitize` or plain ctest.
    file(WRITE ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake
        "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1\")\n"
        "set(ENV{UBSAN_OPTIONS} \"print_stacktrace=1:halt_on_error=1\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
        ${CMAKE_BINARY_DIR}/sanitizer_environment.cmake)
endif()
