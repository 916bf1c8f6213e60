# Checks that no source file of a lower layer includes a header of a higher one or a Qt Widgets
# header. Layers from the ground up: base, platform, text, settings, analysis, engine, crawl; the
# windows, app, updates, widgets and review folders are above them all. The widgets/ folders of
# platform and text are theirs for widgets and are left out. Run with -DSRC=<src folder>
# -DWIDGETS_DIR=<QtWidgets include folder>.
cmake_minimum_required(VERSION 3.25)
set(ranks base 0 platform 1 text 2 settings 3 analysis 4 engine 5 crawl 6
          windows 9 app 9 updates 9 widgets 9 review 9)

# What still reaches up, file by file: the settings store works on the application object
# (app/Main.h) for the settings and folders it holds.
set(known
  "settings/Main_Folders.cpp>app/Main.h" "settings/Main_Migration.cpp>app/Main.h"
  "settings/Main_Prefs.cpp>app/Main.h" "settings/OldFilesMigration.cpp>app/Main.h"
  "settings/SettingsFile.cpp>app/Main.h" "settings/SettingsKeys.h>app/Main.h")

function(rank_of folder out)
  list(FIND ranks ${folder} i)
  if(i EQUAL -1)
    set(${out} -1 PARENT_SCOPE)
  else()
    math(EXPR j "${i} + 1")
    list(GET ranks ${j} r)
    set(${out} ${r} PARENT_SCOPE)
  endif()
endfunction()

file(GLOB widget_headers RELATIVE ${WIDGETS_DIR} ${WIDGETS_DIR}/Q*)
set(faults)
foreach(layer base platform text settings analysis engine crawl)
  rank_of(${layer} own)
  file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    if(file MATCHES "^(platform|text)/widgets/")
      continue()
    endif()
    file(STRINGS ${SRC}/${file} lines REGEX "^#include")
    foreach(line IN LISTS lines)
      if(line MATCHES "^#include \"([a-z]+)/([^\"]+)\"")
        set(target "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
        rank_of(${CMAKE_MATCH_1} theirs)
        if(theirs GREATER own AND NOT "${file}>${target}" IN_LIST known)
          list(APPEND faults "${file} includes ${target}")
        endif()
      elseif(line MATCHES "^#include <(Q[A-Za-z]+)>")
        if(CMAKE_MATCH_1 IN_LIST widget_headers)
          list(APPEND faults "${file} includes the Qt Widgets header ${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "A lower layer reaches up:\n  ${text}")
endif()
message(STATUS "No lower layer includes a higher one or Qt Widgets.")
