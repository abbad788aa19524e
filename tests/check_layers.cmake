# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a folder includes a header of a folder above it. LAYERS names
# the folders from the bottom up, separated by commas (the top-level
# CMakeLists.txt writes the order once); ROOT is the source tree. Headers are
# included by their bare names, so a header is known by its name: a name
# that two folders both hold is refused too, since it cannot tell which one
# is meant. A folder's subfolders that are layers of their own
# (output/print) are not part of it.
string(REPLACE "," ";" LAYERS "${LAYERS}")
set(OFFENDERS "")

# Which layer holds each header.
set(Index 0)
foreach(Layer IN LISTS LAYERS)
  file(GLOB Headers ${ROOT}/${Layer}/*.h)
  foreach(Header IN LISTS Headers)
    get_filename_component(Name ${Header} NAME)
    string(MAKE_C_IDENTIFIER "${Name}" Key)
    if(DEFINED Owner_${Key})
      list(APPEND OFFENDERS "${Name} is in both ${OwnerName_${Key}}/ and ${Layer}/\n")
    endif()
    set(Owner_${Key} ${Index})
    set(OwnerName_${Key} ${Layer})
  endforeach()
  math(EXPR Index "${Index} + 1")
endforeach()

# Every quoted include of every file of a layer, against the layer's place.
set(Index 0)
set(Checked 0)
foreach(Layer IN LISTS LAYERS)
  file(GLOB Files ${ROOT}/${Layer}/*.h ${ROOT}/${Layer}/*.cpp)
  foreach(File IN LISTS Files)
    math(EXPR Checked "${Checked} + 1")
    file(STRINGS ${File} Lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(Line IN LISTS Lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" Included "${Line}")
      get_filename_component(Name "${Included}" NAME)
      string(MAKE_C_IDENTIFIER "${Name}" Key)
      if(DEFINED Owner_${Key} AND Owner_${Key} GREATER Index)
        file(RELATIVE_PATH Shown ${ROOT} ${File})
        list(APPEND OFFENDERS
             "${Shown} includes ${Name} of ${OwnerName_${Key}}/, which stands above ${Layer}/\n")
      endif()
    endforeach()
  endforeach()
  math(EXPR Index "${Index} + 1")
endforeach()

if(OFFENDERS)
  string(REPLACE ";" "" OFFENDERS "${OFFENDERS}")
  message(FATAL_ERROR "Folders include from folders above them:\n${OFFENDERS}")
endif()
list(JOIN LAYERS " < " Order)
message(STATUS "${Checked} files include only from their own folder and the folders below it: ${Order}")
