# shellcheck shell=bash
# The list of the programs (programs.tsv) for the scripts. Source it; it defines the array `programs`
# (the executables, in the table's order) and functions, and runs nothing else.

programs=()
while IFS=$'\t' read -r name _; do
  [[ -z $name || $name == '#'* ]] || programs+=("$name")
done <"$(dirname "${BASH_SOURCE[0]}")/../programs.tsv"

# program_field <executable> <field>: one field of the program's row (1 executable, 2 source folder,
# 3 window title, 4 keys, 5 page title, 6 index line, 7 gallery picture); fails for a name that is not
# in the table.
program_field() {
  awk -F '\t' -v name="$1" -v field="$2" '$1 == name { print $field; found = 1 } END { exit !found }' \
    "$(dirname "${BASH_SOURCE[0]}")/../programs.tsv"
}

# require_program <command> <executable>: returns when the name is one of the programs; otherwise prints
# one line that lists them and exits with 2.
require_program() {
  local name
  for name in "${programs[@]}"; do
    [ "$name" != "$2" ] || return 0
  done
  local choices="${programs[*]}"
  echo "$1: unknown program '$2'; choose ${choices// /, }" >&2
  exit 2
}
