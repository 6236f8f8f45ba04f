#!/usr/bin/env bash
# Regenerates the message template po/modulation-lab.pot from the sources (the programs' and the shell's
# C++, the pages' JavaScript and markup, the menu entries and the metainfo) and merges it into every language of po/LINGUAS, making the PO file of a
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

# tr and trNoop in the pages' scripts, into the same template; then the pages' markup, the programs'
# page titles and index lines and the key buttons' names (web/page_messages.js writes them as a
# template), the menu entries (Name, GenericName, Comment, Keywords) and the AppStream metainfo (with the
# ITS rules gettext ships for it).
mapfile -t scripts < <(grep -lE "\b(tr|trNoop)\(['\"]" web/*.js | LC_ALL=C sort)
xgettext "${common[@]}" --join-existing --language=JavaScript --keyword= --keyword=tr --keyword=trNoop "${scripts[@]}"
page_messages=$(mktemp --suffix=.pot)
trap 'rm -f "$page_messages"' EXIT
node web/page_messages.js >"$page_messages"
xgettext "${common[@]}" --join-existing --language=PO "$page_messages"
mapfile -t entries < <(find packaging/menu -name '*.entry' | LC_ALL=C sort)
xgettext "${common[@]}" --join-existing --language=Desktop "${entries[@]}"
xgettext "${common[@]}" --join-existing --its=/usr/share/gettext/its/metainfo.its packaging/linux/metainfo.xml.in
# The Windows installer's own words (trNoop in its script); NSIS's pages have NSIS's translations.
xgettext "${common[@]}" --join-existing --language=Python --keyword= --keyword=trNoop \
         packaging/windows/installer_strings.py

while read -r language; do
  [ -n "$language" ] || continue
  po="po/$language.po"
  if [ -f "$po" ]; then
    msgmerge --quiet --update --backup=none --previous --width=100 "$po" "$pot"
  else
    msginit --no-translator --no-wrap --locale="$language.UTF-8" --input="$pot" --output-file="$po"
  fi
done < po/LINGUAS
