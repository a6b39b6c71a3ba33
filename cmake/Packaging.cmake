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

# ---- manual pages (component "dev") ----------------------------------------
# Section-3 pages for the functions go into the development package when a
# folder of them exists at install time: scripts/docs.sh BUILD_DIR writes
# them to BUILD_DIR/docs/man/man3 (scripts/package.sh runs it). Nothing is
# installed while there are none.
set(KVD_MAN3_DIR ${PROJECT_BINARY_DIR}/docs/man/man3 CACHE PATH
  "Folder of generated man3 pages for the development package")
install(DIRECTORY ${KVD_MAN3_DIR}/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
  COMPONENT dev OPTIONAL FILES_MATCHING PATTERN "*.3*")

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
set(CPACK_PACKAGE_CONTACT "Device UI SDK developers <device-ui-sdk@localhost>")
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
# A shlibs file, so packages built against the runtime depend on it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)

set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libdevice-ui-sdk0)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
  "Device UI SDK: the touch-screen user interface's boundary to the device
The shared library libDevice_UI_SDK.so.0 that the user-interface process
loads, and the host platform library libkiv_platform.so.0 that stands in
for the device's platform (configuration store, log, message service).")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libdevice-ui-sdk-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION
  "Device UI SDK: development files
Headers, link names, pkg-config files (device-ui-sdk, kiv-platform) and the
CMake package (find_package(DeviceUISDK)) for building a user interface
against the Device UI SDK.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME device-ui-sdk-sim)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
  "Device UI SDK: simulated device and tools
kiv-sim (a simulated device: web server, store, message service),
kiv-idle (a terminal idle screen built on the library) and
device-ui-sdk-example (the example user-interface program), with the
simulator's profiles and scenarios in /usr/share/device-ui-sdk.")

include(CPack)
