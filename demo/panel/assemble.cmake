# SPDX-License-Identifier: Apache-2.0
# cmake -DSOURCE=demo/panel -DWWW=<build>/demo/panel/www -P assemble.cmake
# Copies the page's files and the chart library's two files (when npm ci has
# installed it) into WWW, and removes what is no longer among them. Only
# changed files are written.
cmake_minimum_required(VERSION 3.25)
file(GLOB page LIST_DIRECTORIES false "${SOURCE}/web/*")
set(vendored "${SOURCE}/node_modules/uplot/dist/uPlot.esm.js"
             "${SOURCE}/node_modules/uplot/dist/uPlot.min.css")
set(files ${page})
foreach(f ${vendored})
  if(EXISTS "${f}")
    list(APPEND files "${f}")
  endif()
endforeach()
file(MAKE_DIRECTORY "${WWW}")
set(names "")
foreach(f ${files})
  get_filename_component(name "${f}" NAME)
  list(APPEND names "${name}")
  file(COPY_FILE "${f}" "${WWW}/${name}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB present LIST_DIRECTORIES false "${WWW}/*")
foreach(f ${present})
  get_filename_component(name "${f}" NAME)
  if(NOT name IN_LIST names)
    file(REMOVE "${f}")
  endif()
endforeach()
