#!/usr/bin/env bash
# Checks that the six Windows executables exist and import only libraries that every Windows system has.
set -euo pipefail
dir=${1:?usage: check_imports.sh build/windows}
allowed='^(KERNEL32|USER32|GDI32|msvcrt|ADVAPI32|ntdll)\.dll$'
# shellcheck source=scripts/programs.sh
source "$(dirname "$0")/../../scripts/programs.sh"
status=0
for program in "${programs[@]}"; do
  exe="$dir/$program.exe"
  if [ ! -f "$exe" ]; then
    echo "check_imports: $exe is missing" >&2
    status=1
    continue
  fi
  while read -r dll; do
    if ! [[ "$dll" =~ $allowed ]]; then
      echo "check_imports: $program.exe imports $dll, which is not a system library" >&2
      status=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
done
[ $status -eq 0 ] && echo "check_imports: six executables, system imports only"
exit $status
