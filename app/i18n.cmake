# SPDX-License-Identifier: GPL-3.0-or-later
# The language of the user interface, the help window with the manual and
# the About box.
if(VANTOR_FUZZ)
  return()
endif()
add_library(vantor_i18n STATIC
  language.cpp
  retranslate.cpp
  widgettexts.cpp
  helpwindow.cpp
  aboutbox.cpp
  databaseinfo.cpp
)
target_link_libraries(vantor_i18n PUBLIC vantor_app vantor_settings vantor_dbdialogs Qt6::Widgets
                                  PRIVATE vantor_version)
target_include_directories(vantor_i18n PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(vantor_i18n PRIVATE ${VANTOR_WARNINGS})
