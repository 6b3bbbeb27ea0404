# One ctest test per GoogleTest suite: each suite runs in a process of its own, its tests one after
# another in that process. Starting a process per test costs about a second of JUCE start-up under
# the sanitizers, for a thousand tests; a suite per process keeps ctest's parallel runs and its
# per-suite report at a fraction of that.
#
#   tessarin_add_test_suites (<target> TIMEOUT <seconds> THREADED_SUITES <regex> DRAWING_SUITES <regex>)
#
# The suites are listed from the built program when ctest starts (as gtest_discover_tests does in
# its PRE_TEST mode), so a new test needs no configure step. A suite whose name matches
# THREADED_SUITES (after its instantiation prefix and type index are set aside) carries the label
# "threads"; one whose name matches DRAWING_SUITES, the label "drawing".

set (TESSARIN_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestSuitesDiscovery.cmake")

function (tessarin_add_test_suites target)
    cmake_parse_arguments (PARSE_ARGV 1 arg "" "TIMEOUT;THREADED_SUITES;DRAWING_SUITES" "")

    set (suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    set (include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")

    file (GENERATE OUTPUT "${include_file}" CONTENT
"set (TESSARIN_SUITES_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])
set (TESSARIN_SUITES_FILE [==[${suites_file}]==])
set (TESSARIN_SUITES_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set (TESSARIN_SUITES_TIMEOUT [==[${arg_TIMEOUT}]==])
set (TESSARIN_SUITES_THREADED [==[${arg_THREADED_SUITES}]==])
set (TESSARIN_SUITES_DRAWING [==[${arg_DRAWING_SUITES}]==])
set (TESSARIN_SUITES_INCLUDE_FILE [==[${include_file}]==])
include ([==[${TESSARIN_TEST_SUITES_SCRIPT}]==])
")

    set_property (DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
