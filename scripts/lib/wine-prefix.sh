# shellcheck shell=bash
# A fresh, throw-away Wine prefix for running the Windows programs: the one
# set-up of scripts/test-windows, scripts/wine-player-test and
# scripts/make-tutorial-pictures, which source this file (it runs nothing by
# itself).
#
#   wine_prefix_make <name>  makes a work folder "<name>.XXXXXX" in $TMPDIR
#                            (or /tmp) as $wine_work, and sets the environment
#                            for a 64-bit prefix in it ($WINEPREFIX,
#                            $wine_work/prefix): no debug output, no Mono or
#                            Gecko to download, the ANSI code page 1252, no
#                            Wayland. Set the EXIT trap to wine_prefix_cleanup
#                            (or a function that calls it) right after.
#   wine_prefix_display      starts a virtual display of the prefix's own
#                            (scripts/start-xvfb) and exports DISPLAY.
#   wine_prefix_boot         makes the prefix (wineboot) and waits until Wine
#                            has written it; shows wineboot's output and fails
#                            when it fails.
#   wine_prefix_cleanup      ends the prefix's Wine processes and its display
#                            and removes the work folder.

wine_prefix_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
wine_work=""

wine_prefix_make() {
  wine_work="$(mktemp -d "${TMPDIR:-/tmp}/${1:?wine_prefix_make <name>}.XXXXXX")"
  export WINEPREFIX="$wine_work/prefix" WINEARCH=win64 WINEDEBUG=-all
  # No Mono and no Gecko: nothing asks to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Wine takes its ANSI code page from the locale: this one gives 1252, which
  # holds the "ë" of the tests' game folders.
  export LANG=C.UTF-8
  unset LC_ALL LC_CTYPE WAYLAND_DISPLAY
}

wine_prefix_display() {
  DISPLAY="$("$wine_prefix_scripts/start-xvfb" "$wine_work/xvfb")"
  export DISPLAY
}

wine_prefix_boot() {
  wineboot -i >"$wine_work/wineboot.log" 2>&1 || { cat "$wine_work/wineboot.log" >&2; return 1; }
  wineserver -w
}

wine_prefix_cleanup() {
  [ -n "$wine_work" ] || return 0
  WINEPREFIX="$wine_work/prefix" wineserver -k >/dev/null 2>&1 || true
  [ ! -f "$wine_work/xvfb.pid" ] || kill "$(cat "$wine_work/xvfb.pid")" 2>/dev/null || true
  rm -rf "$wine_work"
}
