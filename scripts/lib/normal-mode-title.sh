# shellcheck shell=bash
# The Normal Mode window's title, read from its one place,
# src/app/NormalModeTitle.h. Sourced by the scripts that look for the window
# on a display.
#   normal_mode_title    prints the title; fails when the header holds none
normal_mode_title() {
  local header title
  header="$(dirname "${BASH_SOURCE[0]}")/../../src/app/NormalModeTitle.h"
  title="$(sed -n 's/^inline constexpr char normalModeTitle\[\] = "\([^"\\]*\)";$/\1/p' "$header")"
  if [ -z "$title" ]; then
    echo "normal_mode_title: $header holds no normalModeTitle on one line" >&2
    return 1
  fi
  printf '%s\n' "$title"
}
