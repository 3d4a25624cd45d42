# One library per source folder: varkoss_library(NAME [DEPS a b ...]) compiles every .cpp
# beside the calling CMakeLists.txt. Includes are rooted at src/ ("Engine/Core/SceneObject.h").
function(varkoss_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test executable per test folder: varkoss_test(NAME DEPS ...). Each test case runs as its
# own ctest entry so a crash names the case.
function(varkoss_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return() # a test folder that has no tests yet
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VARKOSS_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VARKOSS_ASSETS=${PROJECT_SOURCE_DIR}/assets;VARKOSS_LOG_LEVEL=1;ASAN_OPTIONS=detect_leaks=1")
endfunction()
