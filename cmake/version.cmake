# The version is written once, in the public header: TQ3220_VERSION_MAJOR,
# _MINOR and _PATCH. The project, and with it the DLL's version resource, its
# image version and the CMake package, take the numbers from there.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../include/tq3220.h tq3220_version_lines
     REGEX "^#define TQ3220_VERSION_(MAJOR|MINOR|PATCH) +[0-9]+$")
foreach(part MAJOR MINOR PATCH)
    string(REGEX MATCH "TQ3220_VERSION_${part} +([0-9]+)" tq3220_version_found "${tq3220_version_lines}")
    if(NOT tq3220_version_found)
        message(FATAL_ERROR "include/tq3220.h defines no TQ3220_VERSION_${part}")
    endif()
    set(tq3220_version_${part} ${CMAKE_MATCH_1})
endforeach()
set(TQ3220_HEADER_VERSION ${tq3220_version_MAJOR}.${tq3220_version_MINOR}.${tq3220_version_PATCH})
