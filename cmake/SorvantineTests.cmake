# The one way a GoogleTest binary of tests/ is declared:
#
#   sorvantine_add_test(<target>
#     SOURCES <files...>
#     LABELS <unit|ui|install> [sanitized]   ctest labels of every test of the binary
#     [LIBRARIES <targets...>]
#     [QT]          the offscreen Qt test main of tests/support (one QApplication per binary)
#     [OWN_MAIN]    the sources hold their own main()
#     [CONSOLE]     runs the simulated console and the stand-in library from the bin folder;
#                   the binary is left out when the build has neither
#     [JACK]        starts JACK servers of its own: ctest runs such tests one at a time
#     [NO_DISCOVERY] builds the binary only; the caller adds its test entries
#     [DEFINITIONS <definitions...>] [DEPENDS <targets...>]
#     [TIMEOUT <seconds>] [ENVIRONMENT <NAME=value...>])
#
# Every test finds tests/ on its include path and keeps its pictures in the build's artifacts
# folder. The label "sanitized" also puts the binary into sorvantine_sanitized_tests, the target
# that the sanitizer builds make.
include(GoogleTest)

function(sorvantine_add_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT;OWN_MAIN;CONSOLE;JACK;NO_DISCOVERY" "TIMEOUT"
                        "SOURCES;LABELS;LIBRARIES;DEFINITIONS;DEPENDS;ENVIRONMENT")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sorvantine_add_test(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES OR NOT arg_LABELS)
    message(FATAL_ERROR "sorvantine_add_test(${target}) needs SOURCES and LABELS")
  endif()
  if(arg_CONSOLE AND NOT (TARGET sorvantine-console AND TARGET sorvantine_sim_djapi))
    return()
  endif()

  if(arg_QT)
    add_executable(${target} ${CMAKE_SOURCE_DIR}/tests/support/QtTestMain.cpp ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} Qt6::Test GTest::gtest)
  elseif(arg_OWN_MAIN)
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest)
  else()
    add_executable(${target} ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  endif()
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(arg_DEFINITIONS)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINITIONS})
  endif()
  if(arg_CONSOLE)
    add_dependencies(${target} sorvantine-console sorvantine_sim_djapi)
  endif()
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()
  sorvantine_warnings(${target})
  if("sanitized" IN_LIST arg_LABELS)
    add_dependencies(sorvantine_sanitized_tests ${target})
  endif()

  if(arg_NO_DISCOVERY)
    return()
  endif()
  set(properties "")
  if(arg_JACK)
    list(APPEND properties RESOURCE_LOCK jack)
  endif()
  if(arg_TIMEOUT)
    list(APPEND properties TIMEOUT ${arg_TIMEOUT})
  endif()
  set(environment "SORVANTINE_ARTIFACTS_DIR=${CMAKE_BINARY_DIR}/artifacts" ${arg_ENVIRONMENT})
  if(SORVANTINE_WINE_TEST_COMMAND)
    # A Windows build's binary runs only under Wine, so its cases cannot be listed at build time:
    # the whole binary is one test "windows.<target>", in a fresh prefix of its own.
    add_test(NAME windows.${target} COMMAND ${SORVANTINE_WINE_TEST_COMMAND} $<TARGET_FILE:${target}> --gtest_brief=1)
    set_tests_properties(windows.${target} PROPERTIES LABELS "${arg_LABELS};windows"
                         ENVIRONMENT "${environment};${SORVANTINE_WINE_TEST_ENVIRONMENT}" TIMEOUT 900 ${properties})
    return()
  endif()
  gtest_discover_tests(${target} TEST_LIST ${target}_tests PROPERTIES ${properties})

  # The discovery script writes a property's list unquoted, which would make a second label or
  # variable a property name: labels and environment are set on the discovered tests by a script
  # of their own that ctest runs after the discovered list.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake)
  file(WRITE ${script}
       "if(DEFINED ${target}_tests)\n"
       "  set_tests_properties(\${${target}_tests} PROPERTIES LABELS \"${arg_LABELS}\"\n"
       "    ENVIRONMENT \"${environment}\")\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
