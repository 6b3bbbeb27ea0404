# Run by ctest before it runs the tests (see TestSuites.cmake): lists the test program's suites,
# when the program or the labels' patterns (the include file) are newer than the last list, as one
# ctest test each, and includes the list.

if (NOT EXISTS "${TESSARIN_SUITES_FILE}" OR "${TESSARIN_SUITES_EXECUTABLE}" IS_NEWER_THAN "${TESSARIN_SUITES_FILE}"
    OR "${TESSARIN_SUITES_INCLUDE_FILE}" IS_NEWER_THAN "${TESSARIN_SUITES_FILE}")
    if (NOT EXISTS "${TESSARIN_SUITES_EXECUTABLE}")
        message (FATAL_ERROR "The test program ${TESSARIN_SUITES_EXECUTABLE} has not been built")
    endif()

    execute_process (COMMAND "${TESSARIN_SUITES_EXECUTABLE}" --gtest_list_tests
                     WORKING_DIRECTORY "${TESSARIN_SUITES_WORKING_DIRECTORY}"
                     OUTPUT_VARIABLE listing
                     RESULT_VARIABLE status
                     TIMEOUT 120)

    if (NOT status EQUAL 0)
        message (FATAL_ERROR "Listing the tests of ${TESSARIN_SUITES_EXECUTABLE} failed (${status}):\n${listing}")
    endif()

    # A suite line names the suite and ends in a dot ("Suite.", "Rates/Suite.", "Typed/0.  # TypeParam
    # = ..."); its tests follow, indented.
    string (REPLACE ";" "\\;" listing "${listing}")
    string (REPLACE "\n" ";" lines "${listing}")
    set (content "")
    set (suites 0)
    set (tests 0)
    set (threaded_suites 0)
    set (threaded_tests 0)
    set (threaded OFF)
    set (drawing_suites 0)
    set (drawing_tests 0)
    set (drawing OFF)

    foreach (line IN LISTS lines)
        if (line MATCHES "^  ")
            math (EXPR tests "${tests} + 1")
            if (threaded)
                math (EXPR threaded_tests "${threaded_tests} + 1")
            endif()
            if (drawing)
                math (EXPR drawing_tests "${drawing_tests} + 1")
            endif()
        elseif (line MATCHES "^([^ #]+)\\.( |$)")
            set (suite "${CMAKE_MATCH_1}")
            math (EXPR suites "${suites} + 1")

            string (APPEND content "add_test ([==[${suite}]==] [==[${TESSARIN_SUITES_EXECUTABLE}]==] "
                                   "[==[--gtest_filter=${suite}.*]==])\n"
                                   "set_tests_properties ([==[${suite}]==] PROPERTIES "
                                   "WORKING_DIRECTORY [==[${TESSARIN_SUITES_WORKING_DIRECTORY}]==] "
                                   "TIMEOUT ${TESSARIN_SUITES_TIMEOUT}")

            # "Rates/NameThreaded" and "NameThreaded/0" are the suite NameThreaded.
            string (REGEX REPLACE "/[0-9]+$" "" name "${suite}")
            string (REGEX REPLACE "^.*/" "" name "${name}")

            set (labels "")
            set (threaded OFF)
            set (drawing OFF)
            if (name MATCHES "${TESSARIN_SUITES_THREADED}")
                set (threaded ON)
                math (EXPR threaded_suites "${threaded_suites} + 1")
                list (APPEND labels threads)
            endif()
            if (TESSARIN_SUITES_DRAWING AND name MATCHES "${TESSARIN_SUITES_DRAWING}")
                set (drawing ON)
                math (EXPR drawing_suites "${drawing_suites} + 1")
                list (APPEND labels drawing)
            endif()
            if (labels)
                string (APPEND content " LABELS [==[${labels}]==]")
            endif()

            string (APPEND content ")\n")
        endif()
    endforeach()

    string (PREPEND content "# ${tests} tests in ${suites} suites (${threaded_tests} tests in ${threaded_suites} "
                            "suites labelled threads, ${drawing_tests} tests in ${drawing_suites} suites labelled "
                            "drawing), listed from the test program\n")
    file (WRITE "${TESSARIN_SUITES_FILE}" "${content}")
endif()

include ("${TESSARIN_SUITES_FILE}")
