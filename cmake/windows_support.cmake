# The support library Davovozo.dll, the instructions page beside the program, the system
# libraries of the Options and About dialogs, and their tests under Wine.

file(GLOB NIMBO_DAVOVOZO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/davovozo/*.cpp)
add_library(Davovozo SHARED ${NIMBO_DAVOVOZO_SOURCES} ${CMAKE_SOURCE_DIR}/src/davovozo/davovozo.def)
# Davovozo.dll, not libDavovozo.dll, beside the programs.
set_target_properties(Davovozo PROPERTIES PREFIX "" OUTPUT_NAME Davovozo
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
target_link_libraries(Davovozo PRIVATE nimbo_win32 version shell32)
target_link_options(Davovozo PRIVATE -static -static-libgcc -static-libstdc++)

set(NIMBO_HELP_PAGE ${CMAKE_BINARY_DIR}/instructions.html)
add_custom_command(OUTPUT ${NIMBO_HELP_PAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/resources/help/instructions.html ${NIMBO_HELP_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/help/instructions.html)
add_custom_target(nimbo_help ALL DEPENDS ${NIMBO_HELP_PAGE})

# The dialogs' controls (slider), the file dialog and the shell's "open".
set(NIMBO_DIALOG_LIBS comctl32 comdlg32 shell32)
target_link_libraries(CrosswordNimbo PRIVATE ${NIMBO_DIALOG_LIBS})
add_dependencies(CrosswordNimbo Davovozo nimbo_help)

if(NIMBO_TESTS)
  # The dialogs and the support library on a Context over the Win32 backend, driven by
  # tests/wine/dialogs.sh through real X input.
  add_executable(dialogs_host ${CMAKE_SOURCE_DIR}/tests/wine/dialogs_main.cpp
    ${CMAKE_SOURCE_DIR}/src/win32/app/options_dialog.cpp ${CMAKE_SOURCE_DIR}/src/win32/app/about_dialog.cpp
    ${CMAKE_SOURCE_DIR}/src/win32/app/support_library.cpp ${CMAKE_SOURCE_DIR}/resources/nimbo.rc)
  target_include_directories(dialogs_host PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  target_link_libraries(dialogs_host PRIVATE nimbo_win32 ${NIMBO_DIALOG_LIBS})
  add_dependencies(dialogs_host Davovozo nimbo_help)
  nimbo_windows_program(dialogs_host)
  add_test(NAME wine.dialogs COMMAND ${NIMBO_WINE_RUN}
    bash ${CMAKE_SOURCE_DIR}/tests/wine/dialogs.sh $<TARGET_FILE:dialogs_host> $<TARGET_FILE:Davovozo>
    ${NIMBO_HELP_PAGE} ${NIMBO_ARTEFACTS}/dialogs ${CMAKE_OBJDUMP})
  set_tests_properties(wine.dialogs PROPERTIES
    LABELS wine SKIP_RETURN_CODE 77 TIMEOUT 900 RESOURCE_LOCK wine_desktop)
endif()
