#!/usr/bin/env bash
# Checks that each of the six Windows executables carries exactly the dialog template of its program's
# resource script and the application manifest that asks for the UTF-8 code page: both are listed with
# the resource compiler and must agree. The memory flags that the
# compiler reports for a script but no longer for a linked executable are left out of the comparison.
set -euo pipefail
dir=${1:?usage: check_resources.sh build/windows}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
windres=x86_64-w64-mingw32-windres
# shellcheck source=scripts/programs.sh
source "$source_dir/scripts/programs.sh"

without_memory_flags() { sed -E 's/ (MOVEABLE|FIXED|PURE|IMPURE|PRELOAD|LOADONCALL|DISCARDABLE)\b//g'; }

manifest=$source_dir/packaging/windows/manifest.rc

status=0
for program in "${programs[@]}"; do
  exe="$dir/$program.exe"
  # Each program's resource script is named after its source folder, in that folder.
  folder=$(program_field "$program" 2)
  script_name=$folder/$folder.rc
  script="$source_dir/$script_name"
  if [ ! -f "$exe" ]; then
    echo "check_resources: $exe is missing" >&2
    status=1
    continue
  fi
  # The executable's listing names the language once for both, which are English (United States).
  expected=$({ "$windres" -i "$script" -O rc; "$windres" -i "$manifest" -O rc | grep -v '^LANGUAGE 9, 1$'; } |
    without_memory_flags)
  actual=$("$windres" -J coff -i "$exe" -O rc | without_memory_flags)
  if ! grep -q '^101 DIALOG ' <<<"$expected" || ! grep -q '^LANGUAGE 9, 1$' <<<"$expected"; then
    echo "check_resources: $script_name has no dialog 101 in English (United States)" >&2
    status=1
  fi
  if ! grep -q 'activeCodePage xmlns=""[^"]*"">UTF-8</activeCodePage>' <<<"$actual"; then
    echo "check_resources: $program.exe has no manifest asking for the UTF-8 code page" >&2
    status=1
  fi
  if [ "$expected" != "$actual" ]; then
    echo "check_resources: the resources of $program.exe differ from $script_name:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "check_resources: six executables, each with the dialog template of its script" \
  "and the UTF-8 manifest"
exit $status
