# Every folder of Brumelo_Manager/ is one static library, a "layer". See docs/architecture.md.

# A precompiled header that many targets share through REUSE_FROM.
function(brumelo_precompiled_header name header)
    set(source ${PROJECT_BINARY_DIR}/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_precompile_headers(${name} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
endfunction()

brumelo_precompiled_header(pch_core Core.h Qt6::Core)
brumelo_precompiled_header(pch_widgets Widgets.h Qt6::Widgets)

# All sources below a folder, so that a new file needs no edit here.
function(brumelo_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set(${result} ${sources} PARENT_SCOPE)

    # AUTOMOC looks for new files only when a CMake file has changed, so the list becomes one.
    string(MD5 name ${folder})
    file(CONFIGURE OUTPUT sources-${name}.cmake CONTENT "# ${sources}\n")
    include(${CMAKE_CURRENT_BINARY_DIR}/sources-${name}.cmake)
endfunction()

# brumelo_layer(<name> [WIDGETS] [USES <layer>...] [LINKS <library>...])
#
# Makes the library brumelo_<name> from the current folder. Its code may include only the layers
# under USES and what those use; anything else fails the build. Only a layer marked WIDGETS sees
# Qt Widgets.
function(brumelo_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "WIDGETS" "" "USES;LINKS")
    set(target brumelo_${name})

    set(visible ${name})
    foreach(used IN LISTS layer_USES)
        get_target_property(visibleToUsed brumelo_${used} VISIBLE_LAYERS)
        list(APPEND visible ${visibleToUsed})
    endforeach()
    list(REMOVE_DUPLICATES visible)

    brumelo_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")

    set(checked ${CMAKE_CURRENT_BINARY_DIR}/includes.checked)
    list(JOIN visible "|" visiblePattern)
    add_custom_command(
        OUTPUT ${checked}
        COMMAND ${CMAKE_COMMAND} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR} -DVISIBLE=${visiblePattern}
                -DWIDGETS=${layer_WIDGETS} -DSTAMP=${checked} -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        COMMENT "Checking the includes of ${name}"
        VERBATIM)

    add_library(${target} STATIC ${sources} ${checked})
    set_target_properties(${target} PROPERTIES AUTOMOC ON VISIBLE_LAYERS "${visible}")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/Brumelo_Manager)
    list(TRANSFORM layer_USES PREPEND brumelo_)
    target_link_libraries(${target} PUBLIC ${layer_USES} ${layer_LINKS})

    if(layer_WIDGETS)
        target_link_libraries(${target} PUBLIC Qt6::Widgets)
        target_precompile_headers(${target} REUSE_FROM pch_widgets)
    else()
        target_precompile_headers(${target} REUSE_FROM pch_core)
    endif()
    set_property(GLOBAL APPEND PROPERTY BRUMELO_LAYERS ${name})
endfunction()
