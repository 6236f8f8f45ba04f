#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and makes every package into build/packages/: the Debian
# package (modulation-lab_<version>_amd64.deb), the Windows installer (modulation-lab-<version>-setup.exe)
# and the Windows zip (modulation-lab-windows-x86_64.zip). Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
packages=build/packages

scripts/setup.sh run windows debian-tools

# The Linux programs in a build of their own, without the tests, compiled and linked with the
# hardening that Debian's own packages get.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMODLAB_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build build/package --parallel "$(nproc)"
scripts/build.sh windows

rm -rf "$packages"
for build in build/package build/windows; do
  cpack --config "$build/CPackConfig.cmake" -B "$packages" >/dev/null
done
# cpack leaves its staging folders beside the packages.
rm -rf "$packages/_CPack_Packages"
echo "package: made these in $packages:"
ls -1 "$packages"
