#!/usr/bin/env bash
# Checks that each of the six Windows executables carries exactly the dialog template of its program's
# resource script: both are listed with the resource compiler and must agree. The memory flags that the
# compiler reports for a script but no longer for a linked executable are left out of the comparison.
set -euo pipefail
dir=${1:?usage: check_resources.sh build/windows}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windres=x86_64-w64-mingw32-windres

declare -A script_of=(
  [phase-modulation]=phase_modulation/phase_modulation.rc
  [ccdf]=ccdf/ccdf.rc
  [amplitude-modulation]=amplitude_modulation/amplitude_modulation.rc
  [amplitude-modulation-long]=amplitude_modulation/amplitude_modulation.rc
  [angle-modulation]=angle_modulation/angle_modulation.rc
  [angle-modulation-b]=angle_modulation/angle_modulation.rc
)

without_memory_flags() { sed -E 's/ (MOVEABLE|FIXED|PURE|IMPURE|PRELOAD|LOADONCALL|DISCARDABLE)\b//g'; }

status=0
for program in "${!script_of[@]}"; do
  exe="$dir/$program.exe"
  script="$source_dir/${script_of[$program]}"
  if [ ! -f "$exe" ]; then
    echo "check_resources: $exe is missing" >&2
    status=1
    continue
  fi
  expected=$("$windres" -i "$script" -O rc | without_memory_flags)
  actual=$("$windres" -J coff -i "$exe" -O rc | without_memory_flags)
  if ! grep -q '^101 DIALOG ' <<<"$expected" || ! grep -q '^LANGUAGE 9, 1$' <<<"$expected"; then
    echo "check_resources: ${script_of[$program]} has no dialog 101 in English (United States)" >&2
    status=1
  fi
  if [ "$expected" != "$actual" ]; then
    echo "check_resources: the resources of $program.exe differ from ${script_of[$program]}:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "check_resources: six executables, each with the dialog template of its script"
exit $status
