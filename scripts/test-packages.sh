#!/usr/bin/env bash
# Makes every package with the README's command (scripts/package.sh) and tests them: the Debian package
# is installed with apt on this machine, opened from its menu entries and removed again (needs root or
# sudo); the Windows installer installs, opens a program from its shortcut and uninstalls under Wine in
# an X server of its own. Usage: scripts/test-packages.sh
# The Wine prefix is the one scripts/test-windows.sh keeps (build/windows/wine-prefix); screenshots of
# the installer run land in build/windows/installer-screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tests/support/shell_helpers.sh
source tests/support/shell_helpers.sh
label=test-packages
scripts/setup.sh run test windows wine debian-tools package-checks

# The README's package command, as it stands there.
started=$SECONDS
package_command=$(python3 tests/readme/readme_commands.py "Packages")
bash -c "$package_command" >/dev/null
step "made the packages with '$package_command' in $(since "$started")"

# apt needs root: as root directly, else through sudo.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
started=$SECONDS
"${as_root[@]}" tests/packaging/deb_test.sh build/packages/modulation-lab_*_amd64.deb
step "Debian package test passed in $(since "$started")"

started=$SECONDS
rm -rf build/windows/installer-screenshots
WINEPREFIX=build/windows/wine-prefix SCREENSHOT_DIR=build/windows/installer-screenshots \
  timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  tests/packaging/wine_installer_test.sh build/packages/modulation-lab-*-setup.exe
step "Windows installer test passed in $(since "$started")"
