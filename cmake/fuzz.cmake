# Fuzz harnesses: every tests/fuzz/fuzz_<name>.cpp defines LLVMFuzzerTestOneInput.
# - With NIMBO_FUZZ (the `fuzz` preset: clang with -fsanitize=fuzzer-no-link,address,undefined)
#   each becomes the libFuzzer program fuzz_<name>; scripts/fuzz.sh runs them.
# - In a test build each is linked with a plain replay main as fuzz_<name>_replay, and ctest runs
#   it over the inputs tests/fuzz/corpora.txt names for it (seeds and kept findings).
option(NIMBO_FUZZ "Build the fuzz harnesses as libFuzzer programs (clang)" OFF)
if(NOT NIMBO_FUZZ AND NOT NIMBO_TESTS)
  return()
endif()

file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/fuzz/corpora.txt fuzz_corpora REGEX "^[a-z_]+:")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/corpora.txt)

foreach(source ${fuzz_sources})
  get_filename_component(stem ${source} NAME_WE)
  string(REGEX REPLACE "^fuzz_" "" name ${stem})
  if(NIMBO_FUZZ)
    set(target ${stem})
    add_executable(${target} ${source})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    set(target ${stem}_replay)
    add_executable(${target} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
  endif()
  target_link_libraries(${target} PRIVATE nimbo_tool_objects)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/fuzz
                                               ${CMAKE_SOURCE_DIR}/tools)
  target_compile_definitions(${target} PRIVATE NIMBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)

  if(NOT NIMBO_FUZZ)
    set(inputs "")
    foreach(line ${fuzz_corpora})
      if(line MATCHES "^${name}:(.*)$")
        separate_arguments(paths UNIX_COMMAND "${CMAKE_MATCH_1}")
        foreach(path ${paths})
          list(APPEND inputs ${CMAKE_SOURCE_DIR}/${path})
        endforeach()
      endif()
    endforeach()
    add_test(NAME fuzz.${name} COMMAND ${target} ${inputs})
  endif()
endforeach()
