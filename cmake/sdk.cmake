# The SDK an application developer installs, for both architectures in one
# tree as Windows SDKs lay them out: each build's `cmake --install` into the
# same prefix adds its bin/<arch> and lib/<arch> (x86 or x64) and writes the
# same shared files.
#   README.md, CHANGELOG.md    what the SDK holds and how to build with it
#                              (from sdk/), what changed
#   bin/<arch>/TQ3220.dll      the library, with its version resource, without
#                              debug information
#   bin/<arch>/TQ3220.dll.debug  its debug information, named by the DLL's debug link
#   include/tq3220.h           the public header (plain C), for both
#   lib/<arch>/libTQ3220.dll.a import library for mingw
#   lib/<arch>/TQ3220.lib      import library for Microsoft's linker
#   lib/<arch>/TQ3220.def      the export table: names and ordinals (decorated
#                              on x86)
#   lib/cmake/TQ3220/          package configuration for find_package(TQ3220):
#                              one configuration choosing by the consumer's
#                              pointer size, one target file per architecture
#   cmake/i686-w64-mingw32.cmake, cmake/x86_64-w64-mingw32.cmake
#                              the toolchain files for building on Linux
#   docs/                      the guide with its examples (and their build
#                              file) and screenshots, the reference
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

# The version resource carries the project's version and description.
configure_file(${CMAKE_SOURCE_DIR}/frame/version.rc.in ${CMAKE_BINARY_DIR}/generated/version.rc @ONLY)
target_sources(TQ3220 PRIVATE ${CMAKE_BINARY_DIR}/generated/version.rc)
# scripts/package names the zip with it.
file(WRITE ${CMAKE_BINARY_DIR}/generated/version.txt "${PROJECT_VERSION}\n")

# The import library for Microsoft's linker comes from the .def file, like
# the mingw one: the decorated names that callers' compilers emit for standard
# calls (_TB_InitTable@4, __imp__TB_InitTable@4) are bound to the undecorated
# exports. On x86 its members say, with the @feat.00 symbol, that they hold
# no exception handlers, so images linked with /SAFESEH (the default of
# 32-bit Visual C++ projects) accept them; x64 has no such table.
set(TQ3220_MSVC_IMPORT_LIBRARY ${CMAKE_BINARY_DIR}/lib/TQ3220.lib)
set(TQ3220_SAFESEH_MARK)
if(TQ3220_ARCH STREQUAL x86)
    set(TQ3220_SAFESEH_MARK COMMAND ${TQ3220_TARGET}-objcopy --add-symbol @feat.00=1,local TQ3220.lib)
endif()
add_custom_command(TARGET TQ3220 POST_BUILD
    COMMAND ${TQ3220_TARGET}-dlltool -m ${TQ3220_DLLTOOL_MACHINE} -k -d ${TQ3220_DEF_FILE}
            -D TQ3220.dll -l TQ3220.lib
    ${TQ3220_SAFESEH_MARK}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/lib
    BYPRODUCTS ${TQ3220_MSVC_IMPORT_LIBRARY}
    VERBATIM)

set(TQ3220_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR}/${TQ3220_ARCH})
set(TQ3220_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${TQ3220_ARCH})
install(TARGETS TQ3220 EXPORT TQ3220Targets
    RUNTIME DESTINATION ${TQ3220_INSTALL_BINDIR}
    ARCHIVE DESTINATION ${TQ3220_INSTALL_LIBDIR})
# The installed DLL keeps no debug information: it goes to TQ3220.dll.debug
# beside it, which the DLL names, with its checksum, in a debug link. A
# debugger or addr2line given that file symbolises a crash inside the
# library; the build's own DLL keeps its debug information for Wine's traces.
install(CODE "
    set(dll \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TQ3220_INSTALL_BINDIR}/TQ3220.dll\")
    execute_process(COMMAND ${CMAKE_OBJCOPY} --only-keep-debug \${dll} \${dll}.debug COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=\${dll}.debug \${dll}
                    COMMAND_ERROR_IS_FATAL ANY)
")
install(FILES ${CMAKE_SOURCE_DIR}/include/tq3220.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# Both toolchain files, so that one SDK's documents hold for either architecture.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/i686-w64-mingw32.cmake ${CMAKE_SOURCE_DIR}/cmake/x86_64-w64-mingw32.cmake
        DESTINATION cmake)
install(FILES ${CMAKE_SOURCE_DIR}/sdk/README.md ${CMAKE_SOURCE_DIR}/sdk/CHANGELOG.md DESTINATION .)
install(FILES ${TQ3220_MSVC_IMPORT_LIBRARY} ${TQ3220_DEF_FILE} DESTINATION ${TQ3220_INSTALL_LIBDIR})

set(TQ3220_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/TQ3220)
# Each architecture's targets in a file of its own, so that the second
# install beside the first keeps both; the configuration includes one.
install(EXPORT TQ3220Targets NAMESPACE TQ3220:: FILE TQ3220Targets-${TQ3220_ARCH}.cmake
        DESTINATION ${TQ3220_PACKAGE_DIR})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TQ3220Config.cmake.in
    ${CMAKE_BINARY_DIR}/generated/TQ3220Config.cmake INSTALL_DESTINATION ${TQ3220_PACKAGE_DIR})
# The version serves both architectures: the configuration, not the version
# check, turns away a consumer whose architecture the tree does not hold.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/generated/TQ3220ConfigVersion.cmake
    COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_BINARY_DIR}/generated/TQ3220Config.cmake
              ${CMAKE_BINARY_DIR}/generated/TQ3220ConfigVersion.cmake
        DESTINATION ${TQ3220_PACKAGE_DIR})

# The pictures are installed with the examples' list (docs/CMakeLists.txt).
install(FILES ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/docs/reference.md DESTINATION docs)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/examples DESTINATION docs)
