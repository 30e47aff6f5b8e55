# The resources folder lies beside the folder of the executable. The tools in it are links;
# scripts/build adds those for the video import.

set(BRUMELO_RESOURCES_DIR ${PROJECT_BINARY_DIR}/Resources)
file(MAKE_DIRECTORY ${BRUMELO_RESOURCES_DIR})

foreach(tool ffmpeg fpcalc)
    find_program(BRUMELO_TOOL_${tool} ${tool} REQUIRED)
    file(CREATE_LINK ${BRUMELO_TOOL_${tool}} ${BRUMELO_RESOURCES_DIR}/${tool} SYMBOLIC)
endforeach()

# The archive of the box's system files is not part of this project.
if(BRUMELO_SD_CARD_ARCHIVE)
    set(BRUMELO_SYSTEM_FILES ${BRUMELO_SD_CARD_ARCHIVE})
else()
    file(GLOB BRUMELO_SYSTEM_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/brumelo-sd-card.zip)
endif()
if(BRUMELO_SYSTEM_FILES)
    configure_file(${BRUMELO_SYSTEM_FILES} ${BRUMELO_RESOURCES_DIR}/brumelo-sd-card.zip COPYONLY)
endif()
