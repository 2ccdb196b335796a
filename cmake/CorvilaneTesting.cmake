# corvilane_add_test(NAME <name> LABEL <unit|e2e> SOURCES <files...> LIBS <targets...>)
# Builds one GoogleTest executable and registers its tests with ctest.
include(GoogleTest)
function(corvilane_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  add_executable(${T_NAME} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest corvilane_warnings)
  target_compile_definitions(${T_NAME} PRIVATE CORVILANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${T_NAME}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()
