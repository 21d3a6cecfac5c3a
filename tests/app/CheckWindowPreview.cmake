# Runs window_preview on the offscreen platform: on the fake platform, from a
# laid-out application folder (where no window may need a message), and from
# an application folder without its settings files (where the messages the
# windows would show make the run fail). Each run without named windows must
# write a picture of every window that "window_preview --list" names, and
# nothing else.
#   cmake -DPREVIEW=<window_preview> -DINSTALL_SCRIPT=<companion install script>
#         -DWORK_FOLDER=<folder> -P CheckWindowPreview.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
file(REMOVE_RECURSE "${WORK_FOLDER}")

execute_process(COMMAND ${PREVIEW} --list
  RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "window_preview --list failed (${result}):\n${errors}")
endif()
string(REGEX MATCHALL "[^\r\n]+" windows "${listed}")
set(distinct ${windows})
list(REMOVE_DUPLICATES distinct)
if(NOT windows)
  message(FATAL_ERROR "window_preview --list named no window")
endif()
if(NOT distinct STREQUAL windows)
  message(FATAL_ERROR "window_preview --list names a window twice:\n${listed}")
endif()

function(expect_pictures folder)
  foreach(window ${windows})
    set(picture "${folder}/${window}.png")
    if(NOT EXISTS "${picture}")
      message(FATAL_ERROR "window_preview wrote no ${picture}")
    endif()
    file(READ "${picture}" signature LIMIT 8 HEX)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
      message(FATAL_ERROR "${picture} is not a PNG file")
    endif()
  endforeach()
  file(GLOB written RELATIVE "${folder}" "${folder}/*")
  list(LENGTH written count)
  list(LENGTH windows expected)
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "window_preview wrote ${count} files into ${folder}, not one per window (${windows}): ${written}")
  endif()
endfunction()

# A game folder: two maps, the installed companions, a patch, a script, an
# offsets page recorded in Offsets.ini and a Halo CE recorded in CE.ini.
function(lay_out_game game with_settings)
  file(WRITE "${game}/maps/bloodgulch.map" "map")
  file(WRITE "${game}/maps/a10.map" "map")
  execute_process(COMMAND ${CMAKE_COMMAND} -DCMAKE_INSTALL_PREFIX=${game}/ozo -P ${INSTALL_SCRIPT}
    RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the install rules failed: ${result}")
  endif()
  file(WRITE "${game}/ozo/ppf/demo.ppf" "PPF30")
  file(WRITE "${game}/ozo/RapidSwitch/Stock maps.vbs" "MsgBox \"stock\"\r\n")
  file(WRITE "${game}/Offsets/bloodgulch.retail.html" "<html><body>bloodgulch</body></html>")
  file(WRITE "${game}/ozo/Offsets.ini" "${game}/Offsets/\r\n")
  file(WRITE "${game}/Halo CE/haloce.exe" "MZ")
  file(WRITE "${game}/ozo/CE.ini" "${game}/Halo CE/haloce.exe\r\n")
  if(NOT with_settings)
    file(GLOB settings "${game}/ozo/*.ini")
    file(REMOVE ${settings})
  endif()
endfunction()

execute_process(COMMAND ${PREVIEW} "${WORK_FOLDER}/fake"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "window_preview on the fake platform failed (${result}):\n${errors}")
endif()
expect_pictures("${WORK_FOLDER}/fake")

lay_out_game("${WORK_FOLDER}/Halo" TRUE)
execute_process(COMMAND ${PREVIEW} --application-folder "${WORK_FOLDER}/Halo/ozo" "${WORK_FOLDER}/real"
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "window_preview from an application folder failed (${result}):\n${errors}")
endif()
expect_pictures("${WORK_FOLDER}/real")

lay_out_game("${WORK_FOLDER}/Bare/Halo" FALSE)
execute_process(COMMAND ${PREVIEW} --application-folder "${WORK_FOLDER}/Bare/Halo/ozo" "${WORK_FOLDER}/bare" Shorcuts
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "window_preview: message: ")
  message(FATAL_ERROR "window_preview did not fail on the messages of a folder without settings files (${result}):\n${errors}")
endif()

execute_process(COMMAND ${PREVIEW} "${WORK_FOLDER}/none" Form2
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 2 OR NOT errors MATCHES "no window Form2")
  message(FATAL_ERROR "window_preview took an unknown window (${result}):\n${errors}")
endif()
file(REMOVE_RECURSE "${WORK_FOLDER}")
