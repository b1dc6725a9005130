# Helpers shared by every folder's CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/FlickbeatLayers.cmake)

# Our own code compiles with warnings as errors; third-party headers come in as SYSTEM.
add_library(flickbeat_warnings INTERFACE)
target_compile_options(flickbeat_warnings INTERFACE -Wall -Wextra -Werror)
if(FLICKBEAT_WEB OR EMSCRIPTEN)
  target_compile_options(flickbeat_warnings INTERFACE -Wno-deprecated-experimental-coroutine
                                                      -fwasm-exceptions)
  target_link_options(flickbeat_warnings INTERFACE -fwasm-exceptions)
endif()

# Adds a folder when it has a CMakeLists.txt, so a module can land without editing its parent.
function(flickbeat_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# flickbeat_library(<name> [LAYER n] SOURCES ... DEPS ...): a static library of ours, in layer n
# (0, the engine's, unless given; the game's libraries must give theirs: FlickbeatLayers.cmake).
function(flickbeat_library name)
  cmake_parse_arguments(ARG "" "LAYER" "SOURCES;DEPS" ${ARGN})
  if(NOT DEFINED ARG_LAYER)
    if(name MATCHES "^game_")
      message(FATAL_ERROR "${name}: a game library names its LAYER (game/README.md)")
    endif()
    set(ARG_LAYER 0)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE flickbeat_warnings)
  flickbeat_set_layer(${name} ${ARG_LAYER})
  set_property(GLOBAL APPEND PROPERTY FLICKBEAT_LIBRARIES ${name})
endfunction()

# flickbeat_test(<name> [WEB] SOURCES ... DEPS ...): a GoogleTest program run by ctest.
# WEB: the program is portable and also runs compiled to wasm under node in the web build.
function(flickbeat_test name)
  cmake_parse_arguments(ARG "WEB" "" "SOURCES;DEPS" ${ARGN})
  if(FLICKBEAT_WEB AND NOT ARG_WEB)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock
                                        flickbeat_warnings)
  if(FLICKBEAT_WEB)
    # Node's real file system, so asset and fixture tests read the build tree as natively.
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "FLICKBEAT_ASSET_ROOT=${PROJECT_BINARY_DIR}/assets")
endfunction()

# flickbeat_benchmark(<name> SOURCES ... DEPS ...): a Google Benchmark program, built, not run.
function(flickbeat_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main
                                        flickbeat_warnings)
endfunction()

# flickbeat_json: nlohmann-json for both builds. The web compiler must not see /usr/include
# (glibc's headers), so it gets a folder holding only the nlohmann headers.
add_library(flickbeat_json INTERFACE)
if(FLICKBEAT_WEB OR EMSCRIPTEN)
  set(FLICKBEAT_JSON_INCLUDE ${PROJECT_BINARY_DIR}/third_party/json)
  file(MAKE_DIRECTORY ${FLICKBEAT_JSON_INCLUDE})
  file(CREATE_LINK /usr/include/nlohmann ${FLICKBEAT_JSON_INCLUDE}/nlohmann SYMBOLIC)
  target_include_directories(flickbeat_json SYSTEM INTERFACE ${FLICKBEAT_JSON_INCLUDE})
else()
  find_package(nlohmann_json 3.11 REQUIRED)
  target_link_libraries(flickbeat_json INTERFACE nlohmann_json::nlohmann_json)
endif()
