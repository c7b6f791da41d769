# Windows build (mingw-w64 cross or native): the product, the practice window and the Windows
# test programs.
enable_language(RC)

# The matchers' vector kernels (src/gfx/match_simd.cpp): sixteen lanes only. mingw-w64 does not
# align the stack to 32 bytes, which the thirty-two lane kernel's spilled registers need
# (GCC bug 54412).
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/src/gfx/match_simd.cpp PROPERTIES
    COMPILE_DEFINITIONS "NIMBO_MATCH_SSE2=1")
endif()

file(GLOB NIMBO_WIN32_SOURCES CONFIGURE_DEPENDS src/win32/*.cpp)
add_library(nimbo_win32 STATIC ${NIMBO_WIN32_SOURCES})
target_link_libraries(nimbo_win32 PUBLIC nimbo_core gdi32 user32 winmm urlmon wininet comctl32 shell32 uuid)

# The reference pictures as BITMAP resources under their numeric ids: the script is made from
# the folder at build time, so a picture added or replaced there is what the program carries.
file(GLOB NIMBO_REF_BITMAPS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/refs/*.bmp)
set(NIMBO_REFS_RC ${CMAKE_BINARY_DIR}/refs.rc)
add_custom_command(OUTPUT ${NIMBO_REFS_RC}
  COMMAND ${CMAKE_COMMAND} -DREFS_DIR=${CMAKE_SOURCE_DIR}/resources/refs -DOUT=${NIMBO_REFS_RC}
          -P ${CMAKE_SOURCE_DIR}/cmake/refs_rc.cmake
  DEPENDS ${NIMBO_REF_BITMAPS} ${CMAKE_SOURCE_DIR}/cmake/refs_rc.cmake
  COMMENT "Writing the reference pictures' resource script")
add_custom_target(nimbo_refs_rc DEPENDS ${NIMBO_REFS_RC})

# Static runtime: the programs run from a bare folder (and under Wine) without mingw's DLLs.
function(nimbo_windows_program name)
  target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

file(GLOB NIMBO_WIN_APP_SOURCES CONFIGURE_DEPENDS src/win32/app/*.cpp)
# The resource compiler's dependencies are not scanned: a redrawn skin or face must still
# rebuild the program.
file(GLOB NIMBO_UI_ART CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ui/*)
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/nimbo.rc PROPERTIES OBJECT_DEPENDS "${NIMBO_UI_ART}")
# The manifest that makes a program per-monitor DPI aware.
set(NIMBO_MANIFEST_RC ${CMAKE_SOURCE_DIR}/resources/manifest.rc)
set_source_files_properties(${NIMBO_MANIFEST_RC} PROPERTIES
  OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/resources/dpi_aware.manifest)
# Its own resources (icons, skin and faces drawn by `nimbo art`, dialogs, menus) and the pictures.
add_executable(CrosswordNimbo WIN32 ${NIMBO_WIN_APP_SOURCES} ${CMAKE_SOURCE_DIR}/resources/nimbo.rc ${NIMBO_REFS_RC}
  ${NIMBO_MANIFEST_RC})
add_dependencies(CrosswordNimbo nimbo_refs_rc)
target_include_directories(CrosswordNimbo PRIVATE ${CMAKE_SOURCE_DIR}/resources)
target_link_libraries(CrosswordNimbo PRIVATE nimbo_win32)
nimbo_windows_program(CrosswordNimbo)

# Windows test programs, run under Wine by scripts/wine_run.sh (ctest label `wine`).
if(NIMBO_TESTS)
  enable_testing()
  add_executable(conformance ${CMAKE_SOURCE_DIR}/tests/conformance/cases.cpp
    ${CMAKE_SOURCE_DIR}/tests/wine/win32_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/wine/conformance_main.cpp)
  target_include_directories(conformance PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(conformance PRIVATE nimbo_win32)
  nimbo_windows_program(conformance)
endif()

# The Win32 capture timed against the path it replaced, run under Wine by scripts/bench.sh.
add_executable(capture_bench ${CMAKE_SOURCE_DIR}/bench/win32/capture_bench.cpp)
target_link_libraries(capture_bench PRIVATE nimbo_win32)
nimbo_windows_program(capture_bench)

# The practice game as a Windows program: the same game and browser code as on the simulated
# desktop (the simulated window itself stays out). A window program, as the release ships it: a
# double click opens no console.
file(GLOB NIMBO_PRACTICE_WIN_SOURCES CONFIGURE_DEPENDS practice/*.cpp)
list(FILTER NIMBO_PRACTICE_WIN_SOURCES EXCLUDE REGEX "/browser\\.cpp$")
add_library(nimbo_practice_win STATIC ${NIMBO_PRACTICE_WIN_SOURCES})
target_include_directories(nimbo_practice_win PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(nimbo_practice_win PUBLIC nimbo_core)
add_executable(NimboPractice WIN32 practice/windows/main.cpp ${NIMBO_MANIFEST_RC})
target_link_libraries(NimboPractice PRIVATE nimbo_practice_win nimbo_win32)
nimbo_windows_program(NimboPractice)

# The tests under Wine: one prefix for the build folder, one X display per test. They take
# turns, as they share the prefix's Wine desktop (foreground, cursor, button swap).
if(NIMBO_TESTS)
  # The native nimbo tool draws the simulated browser's pictures the Windows window must match.
  set(NIMBO_NATIVE_TOOL ${CMAKE_SOURCE_DIR}/build/nimbo CACHE FILEPATH "nimbo built by the default preset")
  set(NIMBO_WINE_RUN bash ${CMAKE_SOURCE_DIR}/scripts/wine_run.sh --prefix ${CMAKE_BINARY_DIR}/wineprefix)
  set(NIMBO_ARTEFACTS ${CMAKE_BINARY_DIR}/artefacts)
  add_test(NAME wine.conformance COMMAND ${NIMBO_WINE_RUN} $<TARGET_FILE:conformance>)
  add_executable(ini_compare ${CMAKE_SOURCE_DIR}/tests/wine/ini_main.cpp)
  target_link_libraries(ini_compare PRIVATE nimbo_win32)
  nimbo_windows_program(ini_compare)
  add_test(NAME wine.ini COMMAND ${NIMBO_WINE_RUN} $<TARGET_FILE:ini_compare>)
  add_executable(window_tool ${CMAKE_SOURCE_DIR}/tests/wine/window_tool.cpp)
  target_link_libraries(window_tool PRIVATE nimbo_win32)
  nimbo_windows_program(window_tool)
  add_test(NAME wine.practice_window COMMAND ${NIMBO_WINE_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/wine/practice_window.sh $<TARGET_FILE:NimboPractice> ${NIMBO_NATIVE_TOOL}
    ${NIMBO_ARTEFACTS}/practice_window $<TARGET_FILE:window_tool>)
  # The play loop through Program on the Win32 backend, against NimboPractice.exe.
  add_executable(wine_play ${CMAKE_SOURCE_DIR}/tests/wine/play_main.cpp ${NIMBO_REFS_RC})
  add_dependencies(wine_play nimbo_refs_rc)
  target_link_libraries(wine_play PRIVATE nimbo_win32)
  nimbo_windows_program(wine_play)
  add_test(NAME wine.play COMMAND ${NIMBO_WINE_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/wine/play.sh $<TARGET_FILE:wine_play> $<TARGET_FILE:NimboPractice>
    ${NIMBO_NATIVE_TOOL} ${NIMBO_ARTEFACTS}/play)
  # A slow speed plays past the first break screen.
  add_test(NAME wine.play_speed7 COMMAND ${NIMBO_WINE_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/wine/play.sh $<TARGET_FILE:wine_play> $<TARGET_FILE:NimboPractice>
    ${NIMBO_NATIVE_TOOL} ${NIMBO_ARTEFACTS}/play_speed7 7)
  # The game at another scale beside the play loop, and the practice window at other densities.
  add_test(NAME wine.display COMMAND ${NIMBO_WINE_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/wine/display.sh $<TARGET_FILE:wine_play> $<TARGET_FILE:NimboPractice>
    $<TARGET_FILE:window_tool> ${NIMBO_NATIVE_TOOL} ${NIMBO_ARTEFACTS}/display)
  set_tests_properties(wine.display PROPERTIES
    LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK wine_desktop)
  # The GDI canvas on tiny pictures.
  add_executable(gdi_canvas_test ${CMAKE_SOURCE_DIR}/tests/wine/gdi_canvas_main.cpp)
  target_include_directories(gdi_canvas_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(gdi_canvas_test PRIVATE nimbo_win32)
  nimbo_windows_program(gdi_canvas_test)
  # It reads the program's pictures, beside it.
  add_dependencies(gdi_canvas_test CrosswordNimbo)
  add_test(NAME wine.gdi_canvas COMMAND ${NIMBO_WINE_RUN} $<TARGET_FILE:gdi_canvas_test>)
  set_tests_properties(wine.gdi_canvas PROPERTIES
    LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK wine_desktop)
  # The Windows program as released: scripts/package.sh's zip in a fresh prefix, driven by X
  # clicks and looked at from outside by app_probe.exe.
  add_executable(app_probe ${CMAKE_SOURCE_DIR}/tests/wine/app_probe.cpp)
  target_include_directories(app_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(app_probe PRIVATE nimbo_win32 shell32)
  nimbo_windows_program(app_probe)
  add_test(NAME wine.app COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/app.sh ${CMAKE_BINARY_DIR}
    $<TARGET_FILE:NimboPractice> $<TARGET_FILE:app_probe> ${NIMBO_NATIVE_TOOL} ${NIMBO_ARTEFACTS}/app
    ${CMAKE_BINARY_DIR}/wineprefix-fresh)
  set_tests_properties(wine.app PROPERTIES
    LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK wine_desktop)
  # The release from its zip in a fresh prefix: the shipped practice game and data, no server,
  # a server that cannot be reached and lighttpd serving a newer version.
  add_test(NAME wine.release COMMAND bash ${CMAKE_SOURCE_DIR}/tests/wine/release.sh ${CMAKE_BINARY_DIR}
    $<TARGET_FILE:app_probe> ${NIMBO_NATIVE_TOOL} ${NIMBO_ARTEFACTS}/release ${CMAKE_BINARY_DIR}/wineprefix-release)
  set_tests_properties(wine.release PROPERTIES
    LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK wine_desktop)
  # The stuck-input table, shared with the simulated desktop; the driver asks the X server too.
  add_executable(stuck_input ${CMAKE_SOURCE_DIR}/tests/conformance/stuck_input.cpp
    ${CMAKE_SOURCE_DIR}/tests/wine/win32_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/wine/stuck_input_main.cpp)
  target_include_directories(stuck_input PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(stuck_input PRIVATE nimbo_win32)
  nimbo_windows_program(stuck_input)
  add_test(NAME wine.stuck_input COMMAND ${NIMBO_WINE_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/wine/stuck_input.sh $<TARGET_FILE:stuck_input>)
  set_tests_properties(wine.conformance wine.practice_window wine.ini wine.play wine.play_speed7 wine.stuck_input
    PROPERTIES
    LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK wine_desktop)
endif()

# The support library, the instructions page and the dialogs' tests.
include(${CMAKE_SOURCE_DIR}/cmake/windows_support.cmake)
