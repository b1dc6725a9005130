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

# The asset tree the tests read: this build's, unless another build baked it (the web build has
# no content tools, so scripts/build-web points it at the native build's tree).
set(FLICKBEAT_TEST_ASSET_ROOT "${PROJECT_BINARY_DIR}/assets" CACHE PATH "Asset tree the tests read")
if(FLICKBEAT_WEB OR EMSCRIPTEN)
  # Compiled to wasm, getenv() does not see node's environment: hand the variable over before
  # main runs, so a test reads the tree as natively (and ctest's value still wins).
  set(FLICKBEAT_TEST_PRE_JS ${PROJECT_BINARY_DIR}/test_environment.js)
  file(WRITE ${FLICKBEAT_TEST_PRE_JS}
       "Module.preRun = (Module.preRun || []).concat(function () {\n"
       "  ENV.FLICKBEAT_ASSET_ROOT = process.env.FLICKBEAT_ASSET_ROOT || '${FLICKBEAT_TEST_ASSET_ROOT}';\n"
       "});\n")
endif()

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
    target_link_options(${name} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                                        --pre-js ${FLICKBEAT_TEST_PRE_JS})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${FLICKBEAT_TEST_PRE_JS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "FLICKBEAT_ASSET_ROOT=${FLICKBEAT_TEST_ASSET_ROOT}")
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
