#!/usr/bin/env bash
# The soak: each animated program in a real window of its own X server for a time (an hour by default),
# all at once under nice, restarted as a user would, sampled once a minute for resident memory, open
# descriptors and live GDI objects (scripts/soak_program.py). Not part of CI.
# Usage: scripts/soak.sh [minutes per program]    Logs: build/soak/<program>.log
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
minutes=${1:-60}
if ! [[ $minutes =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: scripts/soak.sh [minutes per program]" >&2
  exit 2
fi
scripts/setup.sh run test

# The animated programs: executable, seconds a run takes with a margin, the key that opens the supporting text
animated=(
  "phase-modulation 95 F2"
  "amplitude-modulation 15 F2"
  "amplitude-modulation-long 20 F2"
  "angle-modulation 15 F3"
  "angle-modulation-b 15 F3"
)
cmake --preset default >/dev/null
cmake --build build/default --target "${animated[@]%% *}" >/dev/null
mkdir -p build/soak
pids=()
for entry in "${animated[@]}"; do
  read -r name seconds key <<<"$entry"
  nice -n 10 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" python3 scripts/soak_program.py \
    "build/default/bin/$name" --title "$(program_field "$name" 3)" --minutes "$minutes" --restart-every "$seconds" \
    --dialog-key "$key" >"build/soak/$name.log" 2>&1 &
  pids+=($!)
  sleep 2  # xvfb-run -a picks a free display number; starting them apart keeps two from taking the same
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
tail -n 1 build/soak/*.log
exit $status
