# SPDX-License-Identifier: GPL-3.0-or-later
# Compresses IN into OUT as Debian wants it: best compression, no name and no
# time stamp, so that two builds give the same bytes.
#   cmake -DIN=FILE -DOUT=FILE.gz -P gzip.cmake
execute_process(COMMAND gzip -9nc "${IN}" OUTPUT_FILE "${OUT}" RESULT_VARIABLE Failed)
if(Failed)
  message(FATAL_ERROR "cannot compress ${IN}")
endif()
