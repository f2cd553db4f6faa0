# Shared build helpers: one library per src/ folder, one test program per tests/ folder,
# one benchmark program per bench/ file. Sources are globbed so a new file needs no CMake edit.

set(ZOBLE_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

function(zoble_sanitize target)
  if(ZOBLE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

if(ZOBLE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# zoble_library(<folder> [DEPS targets...])  ->  target zoble_<folder> from src/<folder>/**.cpp
function(zoble_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(srcs)
    add_library(zoble_${name} STATIC ${srcs})
    target_compile_options(zoble_${name} PRIVATE ${ZOBLE_WARNINGS})
    target_include_directories(zoble_${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(zoble_${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(zoble_${name} INTERFACE)
    target_include_directories(zoble_${name} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(zoble_${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zoble_test(<folder> [DEPS targets...])  ->  program test_<folder> from tests/<folder>/**.cpp
function(zoble_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_compile_options(test_${name} PRIVATE ${ZOBLE_WARNINGS})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} zoble_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE ZOBLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZOBLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT "ZOBLE_ASSETS_DIR=${ZOBLE_ASSETS_DIR};SDL_AUDIODRIVER=dummy")
endfunction()
