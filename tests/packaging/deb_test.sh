#!/usr/bin/env bash
# The Debian package on this machine, as root: lintian finds no error in it, its desktop entries and
# metainfo validate and every entry's icon is there at every size; apt installs it; each desktop entry
# opens its program's window in an X server of its own; and once apt has purged the package, no file or
# folder of it is left. It will not touch a copy of the package that was installed before, and it
# removes what it installed whatever the outcome.
# Usage: deb_test.sh path/to/modulation-lab_<version>_amd64.deb
set -euo pipefail
deb=${1:?usage: deb_test.sh path/to/modulation-lab_<version>_amd64.deb}
here=$(dirname "$(realpath "$0")")
package=modulation-lab
# shellcheck source=tests/support/shell_helpers.sh
source "$here/../support/shell_helpers.sh"
# shellcheck source=scripts/programs.sh
source "$here/../../scripts/programs.sh"
label="package test"

installed() { [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == *'ok installed' ]]; }

[ -f "$deb" ] || fail "$deb does not exist"
deb=$(realpath "$deb")
[ "$(id -u)" -eq 0 ] || fail "it installs the package with apt, so it must run as root"
installed && fail "$package is already installed here; remove it first (apt-get remove $package)"

unpacked=$(mktemp -d)
we_installed=0
cleanup() {
  if [ "$we_installed" -eq 1 ] && installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null 2>&1 || true
  fi
  rm -rf "$unpacked"
}
trap cleanup EXIT

started=$SECONDS
lintian --fail-on error "$deb" 2>&1 | sed 's/^/lintian: /' || fail "lintian reports errors"
step "lintian: no errors ($(since "$started"))"

dpkg-deb -x "$deb" "$unpacked"
entries=("$unpacked"/usr/share/applications/*.desktop)
[ ${#entries[@]} -eq ${#programs[@]} ] ||
  fail "the package has ${#entries[@]} desktop entries, expected ${#programs[@]}, one per program"
for entry in "${entries[@]}"; do
  report=$(desktop-file-validate "$entry" 2>&1) || fail "$(basename "$entry") is not valid: $report"
  # Hints pass: one says that two main categories (Education and Science) may list an entry twice.
  ! grep -qE ': (error|warning): ' <<<"$report" || fail "desktop-file-validate about $(basename "$entry"): $report"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  hicolor=$unpacked/usr/share/icons/hicolor
  [ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "$(basename "$entry"): no scalable icon $icon"
  for size in 16 22 24 32 48 64 128 256; do
    png=$hicolor/${size}x${size}/apps/$icon.png
    file "$png" 2>/dev/null | grep -q "PNG image data, $size x $size," ||
      fail "$(basename "$entry"): no $size x $size PNG icon $icon"
  done
done
for metainfo in "$unpacked"/usr/share/metainfo/*.metainfo.xml; do
  appstreamcli validate --no-net "$metainfo" >/dev/null 2>&1 ||
    fail "$(basename "$metainfo") is not valid: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
done
step "desktop entries, icons and metainfo are valid"

# What the package ships, and which of its folders exist before it (those stay after it).
mapfile -t shipped < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$')
declare -A folder_before=()
for path in "${shipped[@]}"; do
  [ -d "$path" ] && [ ! -L "$path" ] && folder_before[$path]=1
done

started=$SECONDS
we_installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >/dev/null ||
  fail "apt could not install $deb"
installed || fail "apt ran but $package is not installed"
step "apt installed $(basename "$deb") ($(since "$started"))"

installed_entries=()
for entry in "${entries[@]}"; do
  installed_entries+=("/usr/share/applications/$(basename "$entry")")
done
timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$here/open_from_desktop_entries.sh" "${installed_entries[@]}"

DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null || fail "apt could not remove $package"
! installed || fail "apt ran but $package is still installed"
left=()
for path in "${shipped[@]}"; do
  if [ -e "$path" ] || [ -L "$path" ]; then
    # A lookup, not a pipe into grep -q: under pipefail, grep leaving early fails the writer with SIGPIPE.
    if [ -d "$path" ] && [ ! -L "$path" ] && [ -n "${folder_before[$path]:-}" ]; then
      continue
    fi
    left+=("$path")
  fi
done
[ ${#left[@]} -eq 0 ] || fail "after the removal these are still there: ${left[*]}"
step "apt removed the package and nothing of it is left"
