# SPDX-License-Identifier: GPL-3.0-or-later
# vantor-cli works on Qt Gui alone: the libraries it loads (ldd) name no Qt
# Widgets and no Qt PrintSupport. A list without Qt Gui means that ldd told
# nothing, and fails too.
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE Libraries RESULT_VARIABLE Result)
if(NOT Result EQUAL 0 OR NOT Libraries MATCHES "libQt6Gui")
  message(FATAL_ERROR "ldd ${PROGRAM} lists no Qt Gui (${Result}):\n${Libraries}")
endif()
string(REGEX MATCHALL "[^\n]*(Widgets|PrintSupport)[^\n]*" Unwanted "${Libraries}")
if(Unwanted)
  message(FATAL_ERROR "vantor-cli loads Qt Widgets or PrintSupport:\n${Unwanted}")
endif()
