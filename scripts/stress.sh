#!/usr/bin/env bash
# Runs the fuzz targets (libFuzzer, preset "fuzz") and the input storms (preset "asan") for a long time.
# Usage: scripts/stress.sh <seed> <seconds per target> [fuzz|storm]
# Each fuzz target runs for the given time from its seed corpus (grown in build/fuzz/corpus/<target>; any
# crash input is left in build/fuzz/findings/<target>); each storm runs storms of 10000 events with seeds
# from <seed> upwards until its time is up. Ends non-zero at the first failure and says how to replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
if [ $# -lt 2 ] || ! [[ $1 =~ ^[0-9]+$ && $2 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/stress.sh <seed> <seconds per target> [fuzz|storm]" >&2
  exit 2
fi
scripts/setup.sh run test fuzz
seed=$1
seconds=$2
only=${3:-}
root=$PWD

if [ -z "$only" ] || [ "$only" = fuzz ]; then
  cmake --preset fuzz >/dev/null
  cmake --build build/fuzz --target drawing_fuzzer edit_fuzzer resource_script_fuzzer >/dev/null
  for target in drawing edit resource_script; do
    corpus=build/fuzz/corpus/$target
    findings=build/fuzz/findings/$target
    mkdir -p "$corpus" "$findings"
    cp -n fuzz/corpus/$target/* "$corpus"/
    [ $target = resource_script ] && cp -n ./*/*.rc "$corpus"/
    echo "stress: ${target}_fuzzer for ${seconds} s" >&2
    ( cd "$findings" && "$root/build/fuzz/fuzz/${target}_fuzzer" -seed="$seed" -max_total_time="$seconds" \
        -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 "$root/$corpus" ) 2>"build/fuzz/${target}.log" || {
      tail -40 "build/fuzz/${target}.log" >&2
      echo "stress: ${target}_fuzzer failed; replay with build/fuzz/fuzz/${target}_fuzzer $findings/<crash file>" >&2
      exit 1
    }
    grep -E "stat::number_of_executed_units" "build/fuzz/${target}.log" | sed "s/^/stress: ${target}_fuzzer /" >&2
  done
fi

if [ -z "$only" ] || [ "$only" = storm ]; then
  cmake --preset asan >/dev/null
  # One storm per program, named after its executable with underscores.
  storms=("${programs[@]//-/_}")
  cmake --build build/asan --target "${storms[@]/#/storm_}" >/dev/null
  for program in "${storms[@]}"; do
    deadline=$((SECONDS + seconds))
    run=$seed
    events=0
    while [ $SECONDS -lt $deadline ]; do
      # One storm in five includes a resize to 16384 x 16384, which costs seconds and a gigabyte.
      huge=()
      [ $((run % 5)) -eq 0 ] && huge=(--huge)
      if ! (cd build/asan && "tests/storm/storm_$program" --seed "$run" --events 10000 "${huge[@]}"); then
        echo "stress: storm_$program failed; replay with build/asan/tests/storm/storm_$program --seed $run --events 10000 ${huge[*]}" >&2
        exit 1
      fi
      events=$((events + 10000))
      run=$((run + 1))
    done
    echo "stress: storm_$program: $events events in $((run - seed)) storms" >&2
  done
fi
