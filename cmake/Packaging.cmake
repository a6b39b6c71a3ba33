# SPDX-License-Identifier: Apache-2.0
# Debian packages (CPack, DEB generator), one per install component:
#
#   libdevice-ui-sdk0      runtime: libDevice_UI_SDK.so.0 and libkiv_platform.so.0
#   libdevice-ui-sdk-dev   headers, link names, pkg-config files, CMake package
#   device-ui-sdk-sim      the simulated device (kiv-sim), the terminal idle
#                          screen (kiv-idle), the example program
#                          (device-ui-sdk-example), profiles and scenarios
#
# scripts/package.sh configures an optimised build with the prefix /usr (so
# the libraries go to /usr/lib/<multiarch>) and runs cpack, which strips
# what it packs. The architecture is the target's, also when
# cross-compiling; dependencies on the system's libraries come from
# dpkg-shlibdeps. docs/packaging.md says how an image takes the packages.

# ---- the simulator tools (component "tools") -------------------------------
# Installed, the tools find the libraries in the standard folder, or through
# their RUNPATH in the same tree when the packages are unpacked elsewhere.
set(KVD_TOOLS_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
foreach(tool kiv-sim kiv-idle kvd_example)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES INSTALL_RPATH "${KVD_TOOLS_RPATH}")
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
  endif()
endforeach()
# The example's build name is short; installed, it says what it is.
if(TARGET kvd_example)
  install(CODE "set(_bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(RENAME \"\${_bin}/kvd_example\" \"\${_bin}/device-ui-sdk-example\")"
    COMPONENT tools)
endif()
if(TARGET kiv-sim)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/profiles ${PROJECT_SOURCE_DIR}/demo/scenarios
    DESTINATION ${CMAKE_INSTALL_DATADIR}/device-ui-sdk COMPONENT tools)
endif()

# ---- manual pages -------------------------------------------------------------
# Installed pages are compressed with gzip -9n, as Debian keeps them: -n
# leaves out the name and time stamp, so the same page gives the same bytes on
# every build and architecture (the development packages of several
# architectures install side by side and share these files).
find_program(KVD_GZIP gzip REQUIRED)

# Section-3 pages for the functions go into the development package when a
# folder of them exists at install time: scripts/docs.sh BUILD_DIR writes
# them to BUILD_DIR/docs/man/man3 (scripts/package.sh runs it). Nothing is
# installed while there are none.
set(KVD_MAN3_DIR ${PROJECT_BINARY_DIR}/docs/man/man3 CACHE PATH
  "Folder of generated man3 pages for the development package")
install(DIRECTORY ${KVD_MAN3_DIR}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
  COMPONENT dev OPTIONAL FILES_MATCHING PATTERN "*.3*")
install(CODE "file(GLOB _pages \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man3/*.3\")
  if(_pages)
    execute_process(COMMAND ${KVD_GZIP} -9nf \${_pages} COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT dev)

# Section-1 pages of the tools (demo/man), compressed in the build.
foreach(page kiv-sim:kiv-sim kiv-idle:kiv-idle kvd_example:device-ui-sdk-example)
  string(REPLACE ":" ";" page ${page})
  list(GET page 0 target)
  list(GET page 1 name)
  if(TARGET ${target})
    set(gz ${PROJECT_BINARY_DIR}/man/man1/${name}.1.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/demo/man/${name}.1 ${PROJECT_BINARY_DIR}/man/man1/${name}.1
      COMMAND ${KVD_GZIP} -9nf ${PROJECT_BINARY_DIR}/man/man1/${name}.1
      DEPENDS ${PROJECT_SOURCE_DIR}/demo/man/${name}.1 VERBATIM)
    list(APPEND KVD_MAN1_PAGES ${gz})
  endif()
endforeach()
if(KVD_MAN1_PAGES)
  add_custom_target(kvd_man1 ALL DEPENDS ${KVD_MAN1_PAGES})
  install(FILES ${KVD_MAN1_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endif()

# ---- Debian documents: copyright and changelog (cmake/debian) ---------------
# Every package carries the machine-readable copyright file (it refers to
# the system's copy of the licence) and the changelog, in
# /usr/share/doc/<package>/. The changelog's latest entry is the package's
# version (tests/package/package_test.sh checks it).
set(KVD_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/cmake/debian)
set(KVD_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${KVD_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E copy ${KVD_DEBIAN_DIR}/changelog ${PROJECT_BINARY_DIR}/debian/changelog
  COMMAND ${KVD_GZIP} -9nf ${PROJECT_BINARY_DIR}/debian/changelog
  DEPENDS ${KVD_DEBIAN_DIR}/changelog VERBATIM)
add_custom_target(kvd_changelog ALL DEPENDS ${KVD_CHANGELOG_GZ})
# The packages, one per install component.
foreach(entry runtime:libdevice-ui-sdk0 dev:libdevice-ui-sdk-dev tools:device-ui-sdk-sim)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 component)
  list(GET entry 1 package)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  if(NOT component STREQUAL "tools" OR TARGET kiv-sim)
    install(FILES ${KVD_DEBIAN_DIR}/copyright ${KVD_CHANGELOG_GZ}
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endif()
endforeach()

# ---- CPack -------------------------------------------------------------------
# The Debian architecture of the target: dpkg-architecture from the
# compiler's multiarch triplet (arm-linux-gnueabihf gives armhf).
if(CMAKE_LIBRARY_ARCHITECTURE)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
    OUTPUT_VARIABLE KVD_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT KVD_DEB_ARCH)
  execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE KVD_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME device-ui-sdk)
set(CPACK_PACKAGE_VENDOR "Device UI SDK developers")
# The maintainer named in the packages' control files.
set(KVD_DEB_MAINTAINER "Device UI SDK developers <packaging@device-ui-sdk.example>" CACHE STRING
  "Maintainer field of the Debian packages: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${KVD_DEB_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL runtime dev tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KVD_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The packages' own libraries, for dpkg-shlibdeps (the tools and the SDK
# library need the platform library of the same build).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
  ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/src/platform)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
# A shlibs file, so packages built against the runtime depend on it, and
# the symbols file (cmake/debian/symbols: each exported name and the version
# that brought it, checked by tests/package/package_test.sh).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${KVD_DEBIAN_DIR}/symbols ${KVD_DEBIAN_DIR}/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# What CPack cannot say itself (cmake/debian/finish_packages.cmake, run on
# the packages it made): the runtime's ldconfig runs through dpkg's trigger
# (the triggers file above) rather than the maintainer scripts CPack writes,
# and the runtime and development packages are Multi-Arch: same, so those of
# several architectures install side by side.
set(CPACK_POST_BUILD_SCRIPTS ${KVD_DEBIAN_DIR}/finish_packages.cmake)

set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)

set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "Device UI SDK: the touch-screen user interface's boundary to the device
The shared library libDevice_UI_SDK.so.0 that the user-interface process
loads, and the host platform library libkiv_platform.so.0 that stands in
for the device's platform (configuration store, log, message service).")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "Device UI SDK: development files
Headers, link names, pkg-config files (device-ui-sdk, kiv-platform) and the
CMake package (find_package(DeviceUISDK)) for building a user interface
against the Device UI SDK.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
  "Device UI SDK: simulated device and tools
kiv-sim (a simulated device: web server, store, message service),
kiv-idle (a terminal idle screen built on the library) and
device-ui-sdk-example (the example user-interface program), with the
simulator's profiles and scenarios in /usr/share/device-ui-sdk.")

include(CPack)
