# Fails when a file below FOLDER includes a layer that the pattern VISIBLE does not name.

file(GLOB_RECURSE sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[^\"]*/")
    list(FILTER includes EXCLUDE REGEX "^#include \"(${VISIBLE})/")
    if(includes)
        message(FATAL_ERROR "${source}: ${includes} reaches outside the layers ${VISIBLE}")
    endif()
endforeach()
file(TOUCH ${STAMP})
