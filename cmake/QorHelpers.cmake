# qor_add_library(name DEPS ...): a static library of every .cpp/.h in the calling folder
# (or the folders named by DIRS). An empty folder gives an interface library, so a subsystem
# can be linked before its first source lands.
function(qor_add_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;DIRS" ${ARGN})
    if(NOT ARG_DIRS)
        set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
        add_library(${name} STATIC)
        foreach(dir IN LISTS ARG_DIRS)
            file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
            target_sources(${name} PRIVATE ${found})
        endforeach()
        target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# qor_add_test_suite(name DEPS ...): one GoogleTest executable from every .cpp in the calling
# folder; each test is its own ctest entry and runs headless unless it says otherwise.
function(qor_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE qor_sanitizer_defaults qor_test_support ${ARG_DEPS})
    # The test files are the larger half of a build, and their time goes into the code they test,
    # which stays optimised: unoptimised, they compile in about 60 % of the time (under the
    # sanitizers, half).
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
    # The test main falls back to the same folders, so a suite also runs by hand.
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        # One variable per property: gtest_discover_tests flattens lists, which would split ENVIRONMENT.
        PROPERTIES ENVIRONMENT "QOR_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                   ENVIRONMENT_MODIFICATION "QOR_COURSE_DIR=set:${QOR_COURSE_DIR}"
                   TIMEOUT 120)
endfunction()

# qor_add_fuzzer(name source DEPS ...): a libFuzzer target with -DQOR_FUZZ=ON (clang); otherwise a
# plain program that runs LLVMFuzzerTestOneInput over the files of fuzz/corpus/<name>, as a test.
function(qor_add_fuzzer name source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(fuzz_${name} ${source})
    # The readers' own classes carry their moc code; a fuzz target has none.
    set_target_properties(fuzz_${name} PROPERTIES AUTOMOC OFF)
    target_link_libraries(fuzz_${name} PRIVATE qor_sanitizer_defaults)
    if(QOR_FUZZ)
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    else()
        target_link_libraries(fuzz_${name} PRIVATE qor_fuzz_replay)
        set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
        if(QOR_BUILD_TESTS AND EXISTS ${corpus})
            add_test(NAME fuzz_replay.${name} COMMAND fuzz_${name} ${corpus})
            set_tests_properties(fuzz_replay.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
        endif()
    endif()
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
endfunction()
