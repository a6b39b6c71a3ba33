# SPDX-License-Identifier: Apache-2.0
# Run by CPack on the Debian packages it made (CPACK_POST_BUILD_SCRIPTS,
# CPACK_PACKAGE_FILES): adds what its DEB generator cannot say.
#   - libdevice-ui-sdk0 and libdevice-ui-sdk-dev: "Multi-Arch: same" (every
#     file they ship is under /usr/lib/<multiarch> or the same on every
#     architecture).
#   - libdevice-ui-sdk0: no maintainer scripts. CPack writes a postinst and
#     a postrm that call ldconfig for a library under /usr/lib; the package
#     has the ldconfig trigger (its triggers file) instead.
# Each package is unpacked with dpkg-deb -R, changed and packed again, owned
# by root.
find_program(KVD_DPKG_DEB dpkg-deb REQUIRED)
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${deb}" NAME)
  if(NOT name MATCHES "^(libdevice-ui-sdk0|libdevice-ui-sdk-dev)_")
    continue()
  endif()
  set(package ${CMAKE_MATCH_1})
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND ${KVD_DPKG_DEB} -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  file(READ "${tree}/DEBIAN/control" control)
  if(NOT control MATCHES "\nMulti-Arch:")
    string(REGEX REPLACE "(Architecture: [^\n]*\n)" "\\1Multi-Arch: same\n" control "${control}")
    file(WRITE "${tree}/DEBIAN/control" "${control}")
  endif()
  if(package STREQUAL "libdevice-ui-sdk0")
    foreach(script postinst postrm)
      if(EXISTS "${tree}/DEBIAN/${script}")
        file(READ "${tree}/DEBIAN/${script}" text)
        if(NOT text MATCHES "ldconfig")
          message(FATAL_ERROR "${name}: a ${script} that does more than ldconfig")
        endif()
        file(REMOVE "${tree}/DEBIAN/${script}")
      endif()
    endforeach()
  endif()
  execute_process(COMMAND ${KVD_DPKG_DEB} --root-owner-group -Zxz -b "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
