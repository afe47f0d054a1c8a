# bjadi_test(NAME source... LIBS lib... [LABELS label...])
# One GoogleTest executable registered as one CTest test.  Tests run from the
# build directory; BJADI_SOURCE_DIR and BJADI_BUILD_DIR are in their environment,
# and BJADI_INI_KEYFILE names a key file in the build directory, so that no
# test makes or reads one in the user's own configuration.
function(bjadi_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  # A unity build gains nothing for one file, and there GCC would warn
  # (-Wsubobject-linkage) about every fixture built on the file's own
  # anonymous namespace, as it no longer sees the file as the main one.
  list(LENGTH T_UNPARSED_ARGUMENTS sources)
  if(sources LESS 2)
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "BJADI_SOURCE_DIR=${CMAKE_SOURCE_DIR};BJADI_BUILD_DIR=${CMAKE_BINARY_DIR};BJADI_INI_KEYFILE=${CMAKE_BINARY_DIR}/test-ini.key")
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
