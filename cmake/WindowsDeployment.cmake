# The Windows application folder carries the Qt libraries and plugins that
# the program needs and, with MinGW, the compiler's runtime DLLs.
#
# A native Windows build has Qt's windeployqt, which puts them beside the
# program when the folder is installed. A Qt for MinGW used from Linux has
# none; the same files are then listed here: the Core, Gui and Widgets DLLs,
# the "windows" platform plugin, the Windows style, the image formats and the
# three runtime DLLs of MinGW-w64 (which such a Qt keeps beside its own).

if(TARGET Qt6::windeployqt)
  install(CODE "set(OZO_WINDEPLOYQT \"$<TARGET_FILE:Qt6::windeployqt>\")")
  install(CODE "set(OZO_APPLICATION_FOLDER \"${OZO_INSTALL_DIR}\")")
  install(CODE [[
    if(NOT IS_ABSOLUTE "${OZO_APPLICATION_FOLDER}")
      set(OZO_APPLICATION_FOLDER "${CMAKE_INSTALL_PREFIX}/${OZO_APPLICATION_FOLDER}")
    endif()
    execute_process(
      COMMAND "${OZO_WINDEPLOYQT}" --no-translations "$ENV{DESTDIR}${OZO_APPLICATION_FOLDER}/ozodeck.exe"
      RESULT_VARIABLE deployed)
    if(NOT deployed EQUAL 0)
      message(FATAL_ERROR "windeployqt failed (${deployed})")
    endif()
  ]])
  return()
endif()

install(FILES
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
  DESTINATION ${OZO_INSTALL_DIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${OZO_INSTALL_DIR}/platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${OZO_INSTALL_DIR}/styles)
install(FILES $<TARGET_FILE:Qt6::QGifPlugin> $<TARGET_FILE:Qt6::QICOPlugin> $<TARGET_FILE:Qt6::QJpegPlugin>
  DESTINATION ${OZO_INSTALL_DIR}/imageformats)

# The MinGW runtime DLLs: beside Qt's DLLs, or else in the compiler's own
# folders.
set(OZO_MINGW_RUNTIME_DLLS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
  get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(qt_bin "${qt_core_dll}" DIRECTORY)
foreach(dll IN LISTS OZO_MINGW_RUNTIME_DLLS)
  if(EXISTS "${qt_bin}/${dll}")
    set(found "${qt_bin}/${dll}")
  else()
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "The MinGW runtime ${dll} was found neither beside Qt (${qt_bin}) nor by the compiler")
  endif()
  install(FILES "${found}" DESTINATION ${OZO_INSTALL_DIR})
endforeach()
