#!/usr/bin/env bash
# Makes the pictures of the README's gallery with modulation-lab-capture, one per program and one vector
# figure, in docs/gallery.
# Usage: scripts/gallery.sh                      build the capture tool (default preset), write the pictures
#        scripts/gallery.sh --check BUILD_DIR    make them with BUILD_DIR's tool in a scratch folder and
#                                                fail if any differs from docs/gallery (PNGs pixel by pixel)
#                                                or README.md lacks one of the commands
#        scripts/gallery.sh --commands           print the commands, as the README shows them
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/programs.sh
gallery_dir=$PWD/docs/gallery

# Every picture, each one command of the capture tool from the program's gallery field in programs.tsv;
# "$@" is how to run it.
each_picture() {
  local name arguments
  for name in "${programs[@]}"; do
    # The field split as a shell splits it, quotes and all, with nothing expanded (xargs reads quotes).
    mapfile -d '' arguments < <(program_field "$name" 7 | xargs printf '%s\0')
    "$@" "$name" "${arguments[@]}"
  done
  # The vector figure that "Capture figures" shows: phase-modulation's picture as SVG.
  "$@" phase-modulation -o phase-modulation.svg --script "Up*44 Enter wait 3s"
}

print_command() {
  local line=modulation-lab-capture word
  for word in "$@"; do
    # Words with spaces or a star are quoted, so that the line can be pasted into a shell.
    if [[ $word =~ [^A-Za-z0-9._/=-] ]]; then line+=" \"$word\""; else line+=" $word"; fi
  done
  echo "$line"
}

run_in() {  # run_in FOLDER TOOL ARGS...: the tool, run in FOLDER so that -o names a file there
  local folder=$1 tool=$2
  shift 2
  (cd "$folder" && "$tool" "$@")
}

case "${1:-}" in
  --commands)
    each_picture print_command
    ;;
  --check)
    tool=$(realpath "${2:?usage: scripts/gallery.sh --check BUILD_DIR}")/bin/modulation-lab-capture
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    each_picture run_in "$scratch" "$tool"
    stale=()
    for made in "$scratch"/*; do
      name=$(basename "$made")
      committed=$gallery_dir/$name
      if [[ ! -f $committed ]]; then
        stale+=("$name (missing)")
      elif [[ $name == *.png ]]; then
        # PNG bytes depend on the zlib that wrote them; the pixels are what must match.
        cmp -s <(convert "$made" -depth 8 rgb:-) <(convert "$committed" -depth 8 rgb:-) || stale+=("$name")
      else
        cmp -s "$made" "$committed" || stale+=("$name")
      fi
    done
    while read -r command; do
      grep -qxF "$command" README.md || stale+=("README.md's command: $command")
    done < <(each_picture print_command)
    if ((${#stale[@]})); then
      echo "gallery: out of date: ${stale[*]}; run scripts/gallery.sh, commit docs/gallery and show the commands in README.md" >&2
      exit 1
    fi
    echo "gallery: all $(ls "$scratch" | wc -l) pictures are current"
    ;;
  "")
    cmake --preset default >/dev/null
    cmake --build --preset default --target modulation-lab-capture
    mkdir -p "$gallery_dir"
    each_picture run_in "$gallery_dir" "$PWD/build/default/bin/modulation-lab-capture"
    echo "gallery: wrote $gallery_dir"
    ;;
  *)
    echo "usage: scripts/gallery.sh [--check BUILD_DIR | --commands]" >&2
    exit 2
    ;;
esac
