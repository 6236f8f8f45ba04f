#!/usr/bin/env bash
# Builds the browser site in build/web/site: installs what is missing, fetches FreeType's Debian source
# package (once, through a private apt configuration that leaves the machine's own sources alone), builds
# the native tools (the resource compiler and modulation-lab-capture) in the desktop build, captures the
# pages' first pictures and the index's, then compiles the six programs with emscripten into the one module the pages share.
# Usage: scripts/build-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
web=$root/build/web
source scripts/programs.sh
# Debian's emscripten runs its optimizer on Debian's own JavaScript packages.
export NODE_PATH=/usr/share/nodejs

fetch_freetype() {
  local version codename apt_dir
  version=$(dpkg-query -W -f='${source:Version}' libfreetype6)
  if [ -f "$web/freetype/src/.version" ] && [ "$(cat "$web/freetype/src/.version")" = "$version" ]; then
    return
  fi
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  apt_dir=$web/freetype/apt
  rm -rf "$web/freetype"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  cat >"$apt_dir/sources.list.d/debian-sources.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  local apt_options=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
    -o "APT::Sandbox::User=root")
  echo "build-web: fetching FreeType $version (Debian source package)" >&2
  apt-get "${apt_options[@]}" update -qq >&2
  if ! (cd "$web/freetype" && apt-get "${apt_options[@]}" source --download-only -qq "freetype=$version" >&2); then
    echo "build-web: Debian no longer offers the source of FreeType $version; upgrade libfreetype6 so that" \
      "the desktop and the browser use the same FreeType" >&2
    exit 1
  fi
  # apt checked the files against the signed index; dpkg-source checks them against the .dsc.
  (cd "$web/freetype" && dpkg-source -q -x freetype_*.dsc src >&2)
  echo "$version" >"$web/freetype/src/.version"
}

# The script of a still in the state of the program's gallery picture (programs.tsv): the picture's own
# script, or for an animation the moment halfway through it.
gallery_still() {
  local arguments i script='' duration=''
  mapfile -d '' arguments < <(program_field "$1" 7 | xargs printf '%s\0')
  for ((i = 0; i + 1 < ${#arguments[@]}; i++)); do
    case ${arguments[i]} in
      --script) script=${arguments[i + 1]} ;;
      --duration) duration=${arguments[i + 1]} ;;
    esac
  done
  if [ -n "$script" ]; then
    echo "$script"
  elif [[ $duration == *ms ]]; then
    echo "wait $((${duration%ms} / 2))ms"
  elif [ -n "$duration" ]; then
    echo "wait $(awk -v seconds="${duration%s}" 'BEGIN { print seconds / 2 }')s"
  fi
}

scripts/setup.sh run web debian-tools font-tools
fetch_freetype

# The native tools come from the desktop build of the same sources.
scripts/build-desktop.sh modlab_rc modulation-lab-capture
# Each page shows its program's first picture until the program draws; the index shows each program in
# the state of its gallery picture, shrunk to the size the index shows it at (and twice that for dense
# screens).
mkdir -p "$web/site/pictures" "$web/pictures"
for program in "${programs[@]}"; do
  build/default/bin/modulation-lab-capture "$program" -o "$web/site/pictures/$program-first.png"
  build/default/bin/modulation-lab-capture "$program" -o "$web/pictures/$program.png" --script "$(gallery_still "$program")"
  node web/shrink_picture.js "$web/pictures/$program.png" 320 "$web/site/pictures/$program.png"
  node web/shrink_picture.js "$web/pictures/$program.png" 640 "$web/site/pictures/$program-2x.png"
done

cmake --preset web >/dev/null
cmake --build "$web/cmake"

# Each program also as one file for offline use, in the site (the index links it) and in build/web/offline.
mkdir -p "$web/offline"
for program in "${programs[@]}"; do
  node web/offline_page.js "$web/site" "$program" "$web/site/offline/$program.html"
  cp "$web/site/offline/$program.html" "$web/offline/$program.html"
done

# The app's icons, its offline worker (which names every file of this build), then the compressed
# copies of every file that compresses, the worker included.
node web/app_icons.js packaging/icons/amplitude_modulation.svg "$web/site/icons"
node web/write_worker.js "$web/site"
node web/compress_site.js "$web/site"

echo "build-web: the site is in $web/site, the one-file pages in $web/offline" >&2
# What a page loads from a server (a page opened from disk loads <module>.wasm.js and fonts/faces.js
# instead of the .wasm and the faces): in all, and what it adds after another page, whose style sheet,
# faces and module (the one of all six programs, which the pages name) the browser keeps; as the files
# are, and as the gzip and brotli copies a server sends.
module=$(grep -o 'data-module="[^"]*"' "$web/site/${programs[0]}.html" | cut -d'"' -f2)
shared=(style.css "$module.js" "$module.wasm")
# The faces every page fetches; a language's own faces come only with its pages.
for face in $(grep -o 'data-faces="[^"]*"' "$web/site/${programs[0]}.html" | cut -d'"' -f2); do
  shared+=("fonts/$face")
done
sent_kb() {
  local suffix=$1 file bytes=0
  shift
  for file in "$@"; do
    if [ -n "$suffix" ] && [ -f "$web/site/$file$suffix" ]; then file+=$suffix; fi
    bytes=$((bytes + $(wc -c <"$web/site/$file")))
  done
  echo $(((bytes + 1023) / 1024))
}
for program in "${programs[@]}"; do
  printf 'build-web: %-32s %4d KB, gzip %4d KB, brotli %4d KB; after another page %3d KB, gzip %3d, brotli %3d\n' \
    "$program.html" "$(sent_kb '' "$program.html" "${shared[@]}")" "$(sent_kb .gz "$program.html" "${shared[@]}")" \
    "$(sent_kb .br "$program.html" "${shared[@]}")" "$(sent_kb '' "$program.html")" \
    "$(sent_kb .gz "$program.html")" "$(sent_kb .br "$program.html")" >&2
done
# A page in another language loads its catalogue too: the pages' words and the program's catalogue.
for catalogue in "$web"/site/lang/*.js; do
  file=lang/$(basename "$catalogue")
  printf 'build-web: %-32s %4d KB, gzip %4d KB, brotli %4d KB (a page in that language loads it too)\n' \
    "$file" "$(sent_kb '' "$file")" "$(sent_kb .gz "$file")" "$(sent_kb .br "$file")" >&2
done
for program in "${programs[@]}"; do
  printf 'build-web: %-42s %5d KB, gzip %4d KB, brotli %4d KB (one file)\n' "offline/$program.html" \
    "$(sent_kb '' "offline/$program.html")" "$(sent_kb .gz "offline/$program.html")" \
    "$(sent_kb .br "offline/$program.html")" >&2
done
