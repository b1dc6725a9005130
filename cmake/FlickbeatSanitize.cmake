# FLICKBEAT_SANITIZE: sanitizers for everything this project compiles and links, as the list
# that -fsanitize= takes (for example "address,undefined"). That covers our libraries, the tests
# and the build-time tools, which then make the content under the sanitizers too. UBSan stops at
# its first report.
#
# FLICKBEAT_TEST_ENVIRONMENT: the sanitizers' options (VAR=value items) that every test program
# runs with, its test discovery included. They are handed over by wrapping the programs in
# `cmake -E env` through CMAKE_CROSSCOMPILING_EMULATOR, which the web build uses for node:
# gtest_discover_tests in CMake 3.25 keeps only the first item of a list in PROPERTIES.
set(FLICKBEAT_SANITIZE "" CACHE STRING "Sanitizers for -fsanitize=, e.g. address,undefined")
set(FLICKBEAT_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/sanitizers/lsan.supp)
set(FLICKBEAT_TEST_ENVIRONMENT "")

if(FLICKBEAT_SANITIZE)
  if(FLICKBEAT_WEB OR EMSCRIPTEN)
    message(FATAL_ERROR "FLICKBEAT_SANITIZE is for the native build, not the web build")
  endif()
  string(REPLACE ";" "," FLICKBEAT_SANITIZE_LIST "${FLICKBEAT_SANITIZE}")
  add_compile_options(-fsanitize=${FLICKBEAT_SANITIZE_LIST} -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${FLICKBEAT_SANITIZE_LIST})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12's instrumented code raises false -Wmaybe-uninitialized alarms inside libstdc++
    # (std::regex, std::variant moves): shown, but not fatal, in this build only.
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
  set(FLICKBEAT_TEST_ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0"
      "LSAN_OPTIONS=suppressions=${FLICKBEAT_LSAN_SUPPRESSIONS}:print_suppressions=0"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
  # Mesa's GL driver keeps memory it never frees, reachable from its own globals; SDL unloads
  # the driver before the leak check, which then reports that memory with no library name left
  # to suppress it by. Preloaded, the driver stays mapped to the end and its memory reachable.
  # (verify_asan_link_order=0 above lets g++'s shared ASan runtime accept the preload.)
  find_library(FLICKBEAT_EGL_MESA NAMES libEGL_mesa.so.0)
  find_file(FLICKBEAT_SWRAST_DRI swrast_dri.so
            PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri NO_DEFAULT_PATH)
  if(FLICKBEAT_EGL_MESA AND FLICKBEAT_SWRAST_DRI)
    list(APPEND FLICKBEAT_TEST_ENVIRONMENT
         "LD_PRELOAD=${FLICKBEAT_EGL_MESA}:${FLICKBEAT_SWRAST_DRI}")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${FLICKBEAT_TEST_ENVIRONMENT})
  message(STATUS "Sanitizers: ${FLICKBEAT_SANITIZE_LIST}")
endif()
