# The tests' font world: the fonts that the project installs and no other
# (scripts/install-deps fonts names their packages), with the system's alias
# rules and a font cache of its own in the build folder. Fonts that the
# machine has for other reasons (a desktop, Wine's fonts) then change no
# result. The tests get it through FONTCONFIG_FILE (ozo_use_test_fonts); the
# program started by hand, the Windows stage and the picture scripts keep the
# system's fonts.
#
# Sets OZO_TEST_FONT_ENVIRONMENT to the ENVIRONMENT_MODIFICATION entry that
# points a test at it.
function(ozo_make_test_font_world)
  set(world ${CMAKE_BINARY_DIR}/test-fonts)
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/install-deps fonts
    OUTPUT_VARIABLE packages OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE listed)
  string(REPLACE "\n" ";" packages "${packages}")
  execute_process(COMMAND dpkg-query -L ${packages}
    OUTPUT_VARIABLE files ERROR_VARIABLE why RESULT_VARIABLE found)
  if(NOT listed EQUAL 0 OR NOT found EQUAL 0)
    message(FATAL_ERROR "The tests' fonts (${packages}) are not installed: run scripts/install-deps. ${why}")
  endif()

  # Each font file of those packages, linked into one folder.
  file(REMOVE_RECURSE ${world})
  file(MAKE_DIRECTORY ${world}/fonts ${world}/cache)
  string(REPLACE "\n" ";" files "${files}")
  set(count 0)
  foreach(font IN LISTS files)
    if(font MATCHES "\\.(ttf|otf|pfb)$" AND NOT IS_DIRECTORY "${font}" AND EXISTS "${font}")
      get_filename_component(name "${font}" NAME)
      file(CREATE_LINK "${font}" ${world}/fonts/${name} SYMBOLIC)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "The packages ${packages} hold no font files")
  endif()

  # The system's rules (aliases such as Arial -> Liberation Sans, hinting),
  # less those that add folders or read a user's own configuration.
  set(rules "")
  file(GLOB system_rules /etc/fonts/conf.d/*.conf)
  list(SORT system_rules)
  foreach(rule IN LISTS system_rules)
    file(READ "${rule}" text)
    if(NOT text MATCHES "<dir|<include|<cachedir")
      string(APPEND rules "  <include ignore_missing=\"yes\">${rule}</include>\n")
    endif()
  endforeach()

  file(WRITE ${world}/fonts.conf
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
    "<!-- Made by cmake/TestFonts.cmake: the fonts that the tests see. -->\n"
    "<fontconfig>\n"
    "  <dir>${world}/fonts</dir>\n"
    "  <cachedir>${world}/cache</cachedir>\n"
    "${rules}"
    "</fontconfig>\n")
  set(OZO_TEST_FONT_ENVIRONMENT "FONTCONFIG_FILE=set:${world}/fonts.conf" PARENT_SCOPE)
endfunction()

# ozo_use_test_fonts(test...): the tests see only the tests' fonts.
function(ozo_use_test_fonts)
  if(OZO_TEST_FONT_ENVIRONMENT)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT_MODIFICATION "${OZO_TEST_FONT_ENVIRONMENT}")
  endif()
endfunction()
