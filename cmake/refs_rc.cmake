# Writes a resource script naming every resources/refs/<id>.bmp as BITMAP <id>.
# cmake -DREFS_DIR=<folder> -DOUT=<file.rc> -P refs_rc.cmake
file(GLOB bitmaps ${REFS_DIR}/*.bmp)
list(SORT bitmaps)
set(text "// Made by the build from ${REFS_DIR}; not edited by hand.\n")
foreach(bmp ${bitmaps})
  get_filename_component(id ${bmp} NAME_WE)
  if(NOT id MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${bmp}: a reference picture is named by its numeric id")
  endif()
  string(APPEND text "${id} BITMAP \"${bmp}\"\n")
endforeach()
# Rewritten only when it changes, so an unchanged folder links nothing again.
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
