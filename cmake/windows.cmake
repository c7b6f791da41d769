# Windows build (mingw-w64 cross or native): the product and the practice window.
file(GLOB NIMBO_WIN32_SOURCES CONFIGURE_DEPENDS src/win32/*.cpp)
add_library(nimbo_win32 STATIC ${NIMBO_WIN32_SOURCES})
target_link_libraries(nimbo_win32 PUBLIC nimbo_core gdi32 user32 winmm)

file(GLOB NIMBO_WIN_APP_SOURCES CONFIGURE_DEPENDS src/win32/app/*.cpp)
add_executable(CrosswordNimbo WIN32 ${NIMBO_WIN_APP_SOURCES})
target_link_libraries(CrosswordNimbo PRIVATE nimbo_win32)
target_link_options(CrosswordNimbo PRIVATE -static -static-libgcc -static-libstdc++)
