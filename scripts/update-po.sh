#!/usr/bin/env bash
# Regenerates the message template po/modulation-lab.pot from the sources (the programs' and the shell's
# C++, the pages' JavaScript) and merges it into every language of po/LINGUAS, making the PO file of a
# language that has none yet. Run it after changing a marked text; translators then update their files.
# Usage: scripts/update-po.sh
set -euo pipefail
cd "$(dirname "$0")/.."

pot=po/modulation-lab.pot
common=(--from-code=UTF-8 --add-comments=Translators: --package-name="Modulation Lab"
        --copyright-holder="Modulation Lab and contributors" --msgid-bugs-address=""
        --sort-by-file --width=100 --output="$pot")

# tr, trNoop and trContext (its first argument the context) in the programs and the shell.
mapfile -t cxx < <(find shell phase_modulation ccdf amplitude_modulation angle_modulation \
                     \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
xgettext "${common[@]}" --language=C++ --keyword= --keyword=tr --keyword=trNoop \
         --keyword=trContext:1c,2 "${cxx[@]}"

# The dialog captions and the button labels of the programs' resource scripts, which the shell shows in
# the current language (the buttons' with the context "button").
for rc in $(find phase_modulation ccdf amplitude_modulation angle_modulation -name '*.rc' | LC_ALL=C sort); do
  awk -v file="$rc" '
    /^CAPTION "/ { split($0, part, "\""); printf "#: %s:%d\nmsgid \"%s\"\nmsgstr \"\"\n\n", file, NR, part[2] }
    /CONTROL "[^"]+", *[0-9]+, *"BUTTON"/ {
      split($0, part, "\""); printf "#: %s:%d\nmsgctxt \"button\"\nmsgid \"%s\"\nmsgstr \"\"\n\n", file, NR, part[2] }
  ' "$rc"
done | xgettext "${common[@]}" --join-existing --language=PO -

# tr in the pages' scripts, into the same template.
mapfile -t scripts < <(find web -maxdepth 1 -name '*.js' | LC_ALL=C sort)
if [ "${#scripts[@]}" -gt 0 ]; then
  xgettext "${common[@]}" --join-existing --language=JavaScript --keyword= --keyword=tr "${scripts[@]}"
fi

while read -r language; do
  [ -n "$language" ] || continue
  po="po/$language.po"
  if [ -f "$po" ]; then
    msgmerge --quiet --update --backup=none --previous --width=100 "$po" "$pot"
  else
    msginit --no-translator --no-wrap --locale="$language.UTF-8" --input="$pot" --output-file="$po"
  fi
done < po/LINGUAS
