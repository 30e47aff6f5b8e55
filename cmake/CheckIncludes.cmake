# Fails when a file below FOLDER includes a layer that the pattern VISIBLE does not name, or, unless
# WIDGETS is true, Qt Widgets by its module path, which the include path of Qt's other modules reaches.

file(GLOB_RECURSE sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[^\"]*/")
    list(FILTER includes EXCLUDE REGEX "^#include \"(${VISIBLE})/")
    if(includes)
        message(FATAL_ERROR "${source}: ${includes} reaches outside the layers ${VISIBLE}")
    endif()
    if(NOT WIDGETS)
        file(STRINGS ${source} widgetIncludes REGEX "^#include <QtWidgets[/>]")
        if(widgetIncludes)
            message(FATAL_ERROR "${source}: ${widgetIncludes} needs Qt Widgets, which this layer does not see")
        endif()
    endif()
endforeach()
file(TOUCH ${STAMP})
