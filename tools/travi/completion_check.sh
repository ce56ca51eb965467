#!/usr/bin/env bash
# The bash completion of travi, on the words a user types.
# Usage: completion_check.sh SOURCE_DIR
# Both with extglob, as bash-completion sets it, and without, as in a shell
# that sources the file alone.
set -u
source "$1/tools/travi/travi.bash-completion"
cd "$1/examples"
failures=0
expect() {  # expect "WANTED" WORD...
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _travi
  if [[ "${COMPREPLY[*]}" != "$wanted" ]]; then
    echo "travi completion of '$*' ($(shopt extglob | tr -s '\t' ' ')): '${COMPREPLY[*]}', not '$wanted'"
    failures=$((failures + 1))
  fi
}
for extglob in -s -u; do
  shopt "$extglob" extglob
  expect "solve report import influence help --help --version" travi ""
  expect "solve" travi so
  expect "--jsonl" travi solve --j
  expect "--csv" travi solve --c
  expect "engine" travi solve eng
  expect "lorvante mirdasco" travi import ""
  expect "esempio.dat" travi import lorvante es
  expect "1 2" travi import lorvante esempio.dat --units ""
  expect "--units" travi import mirdasco solaio.dat --u
  # --units=, --units=1 and so on as bash splits them
  expect "1 2" travi import lorvante esempio.dat --units =
  expect "2" travi import lorvante esempio.dat --units = 2
  expect "lorvante mirdasco" travi import --units = 1 ""
  expect "M V w theta R" travi influence m.json --quantity =
  expect "solve report import influence" travi help ""
  expect "" travi help solve ""
  expect "report" travi rep
  expect "influence" travi inf
  expect "M V w theta R" travi influence m.json --quantity ""
  expect "--patterns" travi solve --pa
  expect "--output --help" travi report --
  expect "engine" travi report eng
  expect "engine/two_span_pattern.json" travi solve engine/two
  expect "engine/sweep.jsonl" travi solve --jsonl engine/sw
  expect "engine/two_span_pattern.json" travi influence engine/two
  expect "engine/fixed_fixed.json" travi report engine/fix
done
exit $((failures > 0))
