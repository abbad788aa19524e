# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file of the core library includes a Qt header.
file(GLOB_RECURSE CORE_FILES
  ${ROOT}/persistence/*.h ${ROOT}/persistence/*.cpp
  ${ROOT}/model/*.h ${ROOT}/model/*.cpp)
set(OFFENDERS "")
foreach(FILE ${CORE_FILES})
  file(STRINGS ${FILE} LINES REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(LINES)
    list(APPEND OFFENDERS "${FILE}: ${LINES}")
  endif()
endforeach()
if(OFFENDERS)
  message(FATAL_ERROR "Qt headers in the core library:\n${OFFENDERS}")
endif()
message(STATUS "The core library includes no Qt header (${CORE_FILES})")
