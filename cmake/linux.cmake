# Native Linux build: simulated desktop, practice game, the nimbo tool, tests, benchmarks.

# Builds a library from every .cpp of a folder, when the folder has any.
function(nimbo_folder_library name folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC nimbo_core ${ARGN})
endfunction()

# The matchers' vector kernels (src/gfx/match_simd.cpp): sixteen lanes on every x86-64, and
# thirty-two where the processor has AVX2, which the program asks the processor when it runs.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/gfx/match_simd.cpp PROPERTIES
    COMPILE_DEFINITIONS "NIMBO_MATCH_SSE2=1;NIMBO_MATCH_AVX2=1")
endif()

find_package(PNG REQUIRED)
find_package(CURL REQUIRED)

# The reference pictures, embedded at build time as the Windows build embeds its resources.
file(GLOB NIMBO_REF_BITMAPS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/refs/*.bmp)
set(NIMBO_EMBEDDED_REFS ${CMAKE_BINARY_DIR}/generated/embedded_refs.cpp)
add_custom_command(OUTPUT ${NIMBO_EMBEDDED_REFS}
  COMMAND ${CMAKE_COMMAND} -DREFS_DIR=${CMAKE_SOURCE_DIR}/resources/refs -DOUT=${NIMBO_EMBEDDED_REFS}
          -P ${CMAKE_SOURCE_DIR}/cmake/embed_refs.cmake
  DEPENDS ${NIMBO_REF_BITMAPS} ${CMAKE_SOURCE_DIR}/cmake/embed_refs.cmake
  COMMENT "Embedding the reference pictures")

# Linux-only helpers for the core's seams: PNG files, libcurl downloads, real files, the
# embedded reference pictures.
nimbo_folder_library(nimbo_linux src/linux PNG::PNG CURL::libcurl)
target_sources(nimbo_linux PRIVATE ${NIMBO_EMBEDDED_REFS})
nimbo_folder_library(nimbo_sim src/sim nimbo_linux)
# The X11 backend: EWMH windows, MIT-SHM capture, XTest input.
find_package(X11 REQUIRED COMPONENTS Xext Xtst)
nimbo_folder_library(nimbo_x11 src/x11 nimbo_linux X11::X11 X11::Xext X11::Xtst)
nimbo_folder_library(nimbo_practice practice nimbo_sim)
# The web page's host logic, built natively too so its tests need no browser.
target_sources(nimbo_practice PRIVATE ${CMAKE_SOURCE_DIR}/practice/web/page.cpp)
target_include_directories(nimbo_practice PUBLIC ${CMAKE_SOURCE_DIR})

# The practice game as a web page (build/web), made by em++ when emscripten is installed; nimbo
# practice serve serves it.
if(NIMBO_WEB)
  find_program(NIMBO_EMXX em++)
endif()
if(NIMBO_EMXX)
  file(GLOB NIMBO_WEB_INPUTS CONFIGURE_DEPENDS practice/*.cpp practice/*.h practice/web/* src/gfx/*.cpp
    src/gfx/*.h src/ui/bitmap_font.*)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web/practice.wasm
    COMMAND ${CMAKE_COMMAND} -E env EMXX=${NIMBO_EMXX}
            bash ${CMAKE_SOURCE_DIR}/scripts/build_web.sh ${CMAKE_BINARY_DIR}/web
    DEPENDS ${NIMBO_WEB_INPUTS} ${CMAKE_SOURCE_DIR}/scripts/build_web.sh
    COMMENT "Building the practice game's web page with em++")
  add_custom_target(practice_web ALL DEPENDS ${CMAKE_BINARY_DIR}/web/practice.wasm)
endif()
# crossword-nimbo, the Linux program, carries the skin and button bitmaps as the Windows program
# carries them in its resources.
file(GLOB NIMBO_UI_BITMAPS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ui/*.bmp)
set(NIMBO_EMBEDDED_UI ${CMAKE_BINARY_DIR}/generated/embedded_ui.cpp)
add_custom_command(OUTPUT ${NIMBO_EMBEDDED_UI}
  COMMAND ${CMAKE_COMMAND} -DREFS_DIR=${CMAKE_SOURCE_DIR}/resources/ui -DOUT=${NIMBO_EMBEDDED_UI}
          -DFUNCTION=EmbeddedUiBitmaps -P ${CMAKE_SOURCE_DIR}/cmake/embed_refs.cmake
  DEPENDS ${NIMBO_UI_BITMAPS} ${CMAKE_SOURCE_DIR}/cmake/embed_refs.cmake
  COMMENT "Embedding the skin and button bitmaps")
# Its icons too: the program's, for the About box and the tray, and the Options dialog's two.
file(GLOB NIMBO_UI_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ui/*.ico)
set(NIMBO_EMBEDDED_ICONS ${CMAKE_BINARY_DIR}/generated/embedded_icons.cpp)
add_custom_command(OUTPUT ${NIMBO_EMBEDDED_ICONS}
  COMMAND ${CMAKE_COMMAND} -DREFS_DIR=${CMAKE_SOURCE_DIR}/resources/ui -DOUT=${NIMBO_EMBEDDED_ICONS}
          -DFUNCTION=EmbeddedUiIcons -DEXT=ico -P ${CMAKE_SOURCE_DIR}/cmake/embed_refs.cmake
  DEPENDS ${NIMBO_UI_ICONS} ${CMAKE_SOURCE_DIR}/cmake/embed_refs.cmake
  COMMENT "Embedding the icons")
file(GLOB NIMBO_X11_APP_SOURCES CONFIGURE_DEPENDS src/x11/app/*.cpp)
add_executable(crossword-nimbo ${NIMBO_X11_APP_SOURCES} ${NIMBO_EMBEDDED_UI} ${NIMBO_EMBEDDED_ICONS})
target_link_libraries(crossword-nimbo PRIVATE nimbo_x11)
set_target_properties(crossword-nimbo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The instructions page its Help menu opens, beside it as beside the Windows program.
configure_file(${CMAKE_SOURCE_DIR}/resources/help/instructions.html ${CMAKE_BINARY_DIR}/instructions.html COPYONLY)
# The practice game as an X11 program, beside which the Linux program plays in the x11 tests.
add_executable(nimbo-practice practice/x11/main.cpp)
target_link_libraries(nimbo-practice PRIVATE nimbo_practice nimbo_x11)
set_target_properties(nimbo-practice PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
# The program's artwork, drawn by code (nimbo art).
nimbo_folder_library(nimbo_art art)
target_include_directories(nimbo_art PUBLIC ${CMAKE_SOURCE_DIR})

# The subcommands as objects (each registers itself when linked), so that the fuzz harnesses
# run the same commands as the tool.
file(GLOB NIMBO_TOOL_SOURCES CONFIGURE_DEPENDS tools/*.cpp)
list(FILTER NIMBO_TOOL_SOURCES EXCLUDE REGEX "/nimbo\\.cpp$")
add_library(nimbo_tool_objects OBJECT ${NIMBO_TOOL_SOURCES})
target_link_libraries(nimbo_tool_objects PUBLIC nimbo_art nimbo_practice nimbo_sim nimbo_x11 nimbo_linux)
target_compile_definitions(nimbo_tool_objects PRIVATE NIMBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  NIMBO_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_executable(nimbo tools/nimbo.cpp)
target_link_libraries(nimbo PRIVATE nimbo_tool_objects)
set_target_properties(nimbo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

if(NIMBO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_library(nimbo_test_support INTERFACE)
  target_link_libraries(nimbo_test_support INTERFACE
    nimbo_art nimbo_practice nimbo_sim nimbo_linux GTest::gtest GTest::gtest_main)
  target_include_directories(nimbo_test_support INTERFACE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(nimbo_test_support INTERFACE
    NIMBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" NIMBO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # One test program per folder of tests/, so each area builds and runs on its own; tests/wine
  # holds Windows programs, built by the win64 preset.
  file(GLOB test_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*)
  # tests/x11 holds programs run on a virtual display (below).
  # tests/fuzz holds fuzz harnesses, one program each (cmake/fuzz.cmake).
  list(FILTER test_dirs EXCLUDE REGEX "/tests/fuzz$")
  foreach(dir ${test_dirs})
    get_filename_component(area ${dir} NAME)
    if(IS_DIRECTORY ${dir} AND NOT area STREQUAL "wine" AND NOT area STREQUAL "x11")
      file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(srcs)
        add_executable(${area}_tests ${srcs})
        target_link_libraries(${area}_tests PRIVATE nimbo_test_support)
        gtest_discover_tests(${area}_tests
          WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
          PROPERTIES TIMEOUT 600)
      endif()
    endif()
  endforeach()
  # The live learner's rules are the tool's; its table runs with the tool's other unit tests.
  target_sources(tools_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/live_learner.cpp)
  # The X11 backend on a virtual display with openbox (scripts/x11_run.sh), labelled x11: the
  # platform behaviour table and the stuck-input table, shared with the other backends.
  set(NIMBO_X11_RUN bash ${CMAKE_SOURCE_DIR}/scripts/x11_run.sh)
  add_executable(x11_conformance ${CMAKE_SOURCE_DIR}/tests/conformance/cases.cpp
    ${CMAKE_SOURCE_DIR}/tests/conformance/stuck_input.cpp ${CMAKE_SOURCE_DIR}/tests/x11/x11_fixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/x11/conformance_main.cpp)
  target_include_directories(x11_conformance PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(x11_conformance PRIVATE nimbo_x11)
  add_test(NAME x11.conformance COMMAND ${NIMBO_X11_RUN} $<TARGET_FILE:x11_conformance>)
  add_test(NAME x11.capture_get_image COMMAND ${NIMBO_X11_RUN} $<TARGET_FILE:x11_conformance> --get-image capture)
  add_test(NAME x11.stuck_input COMMAND ${NIMBO_X11_RUN} $<TARGET_FILE:x11_conformance> --stuck-input)
  add_test(NAME x11.practice_window COMMAND ${NIMBO_X11_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/x11/practice_window.sh $<TARGET_FILE:nimbo-practice> $<TARGET_FILE:nimbo>
    ${CMAKE_BINARY_DIR}/artefacts/x11_practice_window)
  # Another program's window, kept on top, that the play test puts over the game.
  add_executable(x11_cover ${CMAKE_SOURCE_DIR}/tests/x11/cover_main.cpp)
  target_link_libraries(x11_cover PRIVATE X11::X11)
  add_test(NAME x11.play COMMAND ${NIMBO_X11_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/x11/play.sh $<TARGET_FILE:crossword-nimbo> $<TARGET_FILE:nimbo-practice>
    $<TARGET_FILE:nimbo> ${CMAKE_BINARY_DIR}/artefacts/x11_play $<TARGET_FILE:x11_cover>)
  add_test(NAME x11.menus COMMAND ${NIMBO_X11_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/x11/menus.sh $<TARGET_FILE:crossword-nimbo>
    ${CMAKE_SOURCE_DIR}/resources/help/instructions.html ${CMAKE_BINARY_DIR}/artefacts/x11_menus)
  add_test(NAME x11.learn_live COMMAND ${NIMBO_X11_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/x11/learn_live.sh $<TARGET_FILE:nimbo-practice> $<TARGET_FILE:nimbo>
    ${CMAKE_BINARY_DIR}/artefacts/x11_learn_live)
  add_test(NAME x11.capture_live COMMAND ${NIMBO_X11_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/x11/capture_live.sh $<TARGET_FILE:crossword-nimbo> $<TARGET_FILE:nimbo-practice>
    $<TARGET_FILE:nimbo> ${CMAKE_SOURCE_DIR}/tests/fixtures/theme/theme.txt ${CMAKE_BINARY_DIR}/artefacts/x11_capture_live)
  set_tests_properties(x11.conformance x11.capture_get_image x11.stuck_input x11.practice_window x11.play x11.menus
    x11.learn_live x11.capture_live PROPERTIES
    LABELS x11 SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK x11_display)
  # End-to-end checks of the nimbo command live as scripts beside the unit tests.
  file(GLOB cli_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/cli/*.sh)
  foreach(script ${cli_tests})
    get_filename_component(tname ${script} NAME_WE)
    add_test(NAME cli.${tname} COMMAND bash ${script} $<TARGET_FILE:nimbo>
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  endforeach()
  # The web page in real browsers under Xvfb (label `browser`): one test per browser.
  if(NIMBO_EMXX)
    foreach(browser chromium firefox)
      add_test(NAME browser.page_${browser} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/browser/page.sh ${browser}
        $<TARGET_FILE:nimbo> ${CMAKE_BINARY_DIR}/web WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
      set_tests_properties(browser.page_${browser} PROPERTIES LABELS browser TIMEOUT 600)
    endforeach()
  endif()
endif()

include(${CMAKE_SOURCE_DIR}/cmake/fuzz.cmake)

if(NIMBO_BENCH)
  find_package(benchmark REQUIRED)
  file(GLOB bench_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
  if(bench_srcs)
    add_executable(nimbo_bench ${bench_srcs})
    target_link_libraries(nimbo_bench PRIVATE nimbo_practice nimbo_sim nimbo_x11 nimbo_linux
      benchmark::benchmark benchmark::benchmark_main)
    target_compile_definitions(nimbo_bench PRIVATE NIMBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endif()

# crossword-nimbo beside the practice page in each browser (label `browser`), in a build that has
# the program.
if(NIMBO_TESTS AND NIMBO_EMXX AND TARGET crossword-nimbo)
  foreach(browser chromium firefox)
    add_test(NAME browser.program_${browser} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/browser/program.sh ${browser}
      $<TARGET_FILE:nimbo> $<TARGET_FILE:crossword-nimbo> ${CMAKE_BINARY_DIR}/web $<TARGET_FILE:x11_cover>
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(browser.program_${browser} PROPERTIES LABELS browser TIMEOUT 600)
  endforeach()
endif()
