#!/usr/bin/env bash
# The Windows installer under Wine, on the X display it is given (run it inside xvfb-run). A silent
# install puts the programs, their Start-menu shortcuts and the entry in the list of installed programs
# in place; a shortcut opens its program's window; over a newer version the installer shows a message
# and stops, over the same or an older one it replaces it; a silent uninstall removes every file,
# shortcut and registry entry it made and keeps a file the user put in the program folder, also across
# reinstalls. Every wait polls against a time-out.
#
# Environment:
#   WINEPREFIX       a prefix to use and keep (made on first use, reused after); default: a temporary
#                    one, removed at the end
#   SCREENSHOT_DIR   where to save screenshots of the display at each step and at a failure
set -euo pipefail
setup=${1:?usage: wine_installer_test.sh path/to/modulation-lab-<version>-setup.exe}
# shellcheck source=tests/support/shell_helpers.sh
source "$(dirname "$0")/../support/shell_helpers.sh"
# shellcheck source=scripts/programs.sh
source "$(dirname "$0")/../../scripts/programs.sh"
label="installer test"
# The Start-menu names of the programs (the packaging's menu entries), in the order of the programs.
shortcuts=("Phase Modulation" "CCDF" "Amplitude Modulation" "Amplitude Modulation (Long Sweep)"
           "Angle Modulation" "Angle Modulation (Start on Enter)")
other_files=(README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt Uninstall.exe)
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ModulationLab'

[ -f "$setup" ] || fail "$setup does not exist"
need_display
setup=$(realpath "$setup")
version=$(basename "$setup")
version=${version#modulation-lab-}
version=${version%-setup.exe}

# No .NET or HTML engine (their installers would prompt), and no menu entries on the host for the
# shortcuts the installer makes inside the prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
trap close_wine_prefix EXIT

visible_window() { windows_titled "$1" | head -1; }
window_shown() { [ -n "$(visible_window "$1")" ]; }
window_gone() { [ -z "$(visible_window "$1")" ]; }

open_wine_prefix

# The folders of the prefix's user, which every removal below must stay inside.
folder_of() {
  local path
  path=$(winepath -u "$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')" 2>/dev/null) || true
  path=$(realpath -m "$path")
  case "$path" in
    "$WINEPREFIX"/drive_c/*) echo "${path%/}" ;;
    *) fail "Wine gives no folder of the prefix for %$1%: '$path'" ;;
  esac
}
install_dir="$(folder_of LOCALAPPDATA)/Programs/Modulation Lab"
menu_dir="$(folder_of APPDATA)/Microsoft/Windows/Start Menu/Programs/Modulation Lab"
registered() { wine reg query "$key" >/dev/null 2>&1; }
unregistered() { ! registered; }
registered_version() { wine reg query "$key" /v DisplayVersion 2>/dev/null | tr -d '\r' | awk '$1 == "DisplayVersion" { print $3 }'; }

# What an interrupted earlier run left in a kept prefix goes first.
if registered || [ -e "$install_dir" ] || [ -e "$menu_dir" ]; then
  rm -rf "$install_dir" "$menu_dir"
  wine reg delete "$key" /f >/dev/null 2>&1 || true
  step "removed what an earlier run left in $WINEPREFIX"
fi

install_silently() {
  local status=0
  wine "$setup" /S || status=$?
  [ "$status" -eq 0 ] || fail "the silent install ended with exit code $status"
}
uninstall_silently() {
  [ -f "$install_dir/Uninstall.exe" ] || fail "no uninstaller in $install_dir"
  # The uninstaller runs a copy of itself and returns at once; the copy removes the registry entry last.
  wine "$install_dir/Uninstall.exe" /S || fail "the uninstaller did not start"
  wait_for 90 unregistered || fail "the uninstaller did not finish within 90 s"
}
check_installed() {
  local name
  for name in "${programs[@]/%/.exe}" "${other_files[@]}"; do
    [ -f "$install_dir/$name" ] || fail "$name is not in $install_dir after the install"
  done
  for name in "${shortcuts[@]}"; do
    [ -f "$menu_dir/$name.lnk" ] || fail "no Start-menu shortcut \"$name\" after the install"
  done
  [ "$(registered_version)" = "$version" ] || fail "the list of installed programs does not show version $version"
}
check_nothing_left_but() {
  local kept=$1 left
  [ ! -e "$menu_dir" ] || fail "the uninstall left the Start-menu folder: $(ls -A "$menu_dir" | tr '\n' ' ')"
  ! registered || fail "the uninstall left the entry in the list of installed programs"
  if [ -z "$kept" ]; then
    [ ! -e "$install_dir" ] || fail "the uninstall left $install_dir: $(ls -A "$install_dir" | tr '\n' ' ')"
  else
    left=$(ls -A "$install_dir" 2>/dev/null || true)
    [ "$left" = "$kept" ] || fail "after the uninstall $install_dir holds '$left', expected only '$kept'"
  fi
}

started=$SECONDS
install_silently
check_installed
step "silent install: ${#programs[@]} programs, their shortcuts and the registry entry in place ($(since "$started"))"

wine start /unix "$menu_dir/Phase Modulation.lnk" || fail "the Phase Modulation shortcut did not start"
wait_for 120 window_shown "Phase Modulation" || fail "no \"Phase Modulation\" window within 120 s of its shortcut"
screenshot shortcut-window
window=$(visible_window "Phase Modulation")
timeout 10 xdotool windowfocus --sync "$window" || fail "could not focus the program's window"
timeout 10 xdotool key --clearmodifiers alt+F4
wait_for 30 window_gone "Phase Modulation" || fail "the program did not close on Alt+F4"
step "the Start-menu shortcut opened the Phase Modulation window"

# A newer version in the list of installed programs: the installer explains and stops.
wine reg add "$key" /v DisplayVersion /d 99.0.0 /f >/dev/null 2>&1
wine "$setup" &
installer=$!
wait_for 60 window_shown "Modulation Lab Setup" || fail "no message from the installer over a newer version"
screenshot newer-version-message
timeout 10 xdotool windowfocus --sync "$(visible_window "Modulation Lab Setup")" || true
timeout 10 xdotool key --clearmodifiers Return
status=0
wait "$installer" || status=$?
[ "$status" -eq 2 ] || fail "over a newer version the installer ended with exit code $status, expected 2 (stopped)"
[ "$(registered_version)" = "99.0.0" ] || fail "the installer changed the newer version's registry entry"
wine reg add "$key" /v DisplayVersion /d "$version" /f >/dev/null 2>&1
step "over a newer version the installer showed its message and stopped"

uninstall_silently
check_nothing_left_but ""
step "silent uninstall: no file, shortcut or registry entry left"

install_silently
echo "notes of the user" >"$install_dir/my notes.txt"
install_silently
check_installed
[ -f "$install_dir/my notes.txt" ] || fail "installing again over the same version removed the user's file"
# An older version is replaced the same way.
wine reg add "$key" /v DisplayVersion /d 0.9.0 /f >/dev/null 2>&1
install_silently
check_installed
[ -f "$install_dir/my notes.txt" ] || fail "installing over an older version removed the user's file"
uninstall_silently
check_nothing_left_but "my notes.txt"
rm -rf "$install_dir"
step "installs over the same and an older version and the uninstall kept the user's file in the" \
  "program folder and removed the rest ($(since "$started") in all)"
