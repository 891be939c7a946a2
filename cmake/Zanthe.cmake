# Helpers shared by every folder's CMakeLists.

# zanthe_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered as one ctest test. In the win64 flavour
# ctest runs it through the Wine loader (CMAKE_CROSSCOMPILING_EMULATOR).
# With SCENARIOS (Windows only) the executable's main can also run as a child
# process that plays one scenario (tests/support/winsupport.h).
function(zanthe_test name)
  cmake_parse_arguments(T "SCENARIOS" "" "SOURCES;LIBS" ${ARGN})
  if(T_SCENARIOS)
    add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/scenario_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} winsupport GTest::gtest)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  # Under Wine a test program that crashes may still end with exit code 0:
  # the loader's report of the fault fails the test.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 FAIL_REGULAR_EXPRESSION "wine: Unhandled")
endfunction()
