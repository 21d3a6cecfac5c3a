# Every include of the program's code points down the layers that the README
# draws: app → gui → (desktop, actions) → platform → os → core, the tools on
# os and core. The handlers (actions) see core and the platform interface
# only: no window, no desktop platform. A file
# may include only the folders listed for the folder it lives in (includes
# name their path from src/); system and library headers (<...>) are not
# looked at. Without Qt, the build itself shows that the handlers
# (ozo_actions) use no window and no Qt; this check shows that nothing
# reaches up or sideways, such as a window into the PPF tools.
#   cmake -DSOURCE_DIR=<src folder> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)

# "folder (from src/)|the include prefixes its files may use, by commas"; the
# most specific folder wins.
set(layers
  "core|core/"
  "platform/os|core/,platform/os/"
  "platform/desktop|core/,platform/"
  "platform|core/,platform/os/,platform/Platform.h,platform/SystemPlatform.h"
  "tools/ppf|core/,platform/os/,tools/ppf/"
  "tools/cmd|core/,platform/os/,tools/cmd/"
  "actions|core/,platform/Platform.h,actions/"
  "gui|core/,platform/,actions/,gui/"
  "app|core/,platform/,actions/,gui/,app/")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(problems "")
set(checked 0)
foreach(file IN LISTS files)
  set(allowed "")
  set(best_length -1)
  foreach(layer IN LISTS layers)
    string(REGEX REPLACE "\\|.*" "" folder "${layer}")
    string(LENGTH "${folder}" length)
    if(file MATCHES "^${folder}/" AND length GREATER best_length)
      set(best_length ${length})
      string(REGEX REPLACE "^[^|]*\\|" "" allowed "${layer}")
      string(REPLACE "," ";" allowed "${allowed}")
    endif()
  endforeach()
  if(best_length EQUAL -1)
    string(APPEND problems "  ${file}: in no layer\n")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]*)\".*" "\\1" included "${line}")
    set(fits FALSE)
    foreach(prefix IN LISTS allowed)
      string(FIND "${included}" "${prefix}" at)
      if(at EQUAL 0)
        set(fits TRUE)
      endif()
    endforeach()
    if(NOT fits)
      string(APPEND problems "  ${file} includes \"${included}\"\n")
    endif()
    math(EXPR checked "${checked} + 1")
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no include found under ${SOURCE_DIR}: wrong folder?")
endif()
if(problems)
  message(FATAL_ERROR "includes that leave their layer:\n${problems}")
endif()
message(STATUS "${checked} includes, each within its layer")
