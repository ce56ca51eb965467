#!/usr/bin/env bash
# travi in the build tree and installed by `cmake --install` into a
# temporary prefix: the commands that do not draw load none of the drawing
# libraries nor the terminal's, each tree draws with its own drawing
# module, the drawings and sheets of both are the same bytes, and a module
# that is missing, broken or of another build is refused naming the file
# while solving goes on.
# Usage: install_check.sh SOURCE_DIR BUILD_DIR MODULE STAMP_HEADER, the
# last two the drawing module in the build tree and its stamp's header.
set -u
source_dir=$1
build_dir=$(realpath "$2")
build_module=$(realpath "$3")
stamp=$(grep -oE '"[^"]+"' "$4" | tr -d '"')
examples=$source_dir/examples
model=$examples/engine/floor_beam.json
combined=$examples/engine/floor_combinations.json
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# What the dynamic loader opens, at the start and by dlopen, as it says
# itself: a line "file=NAME [0];  needed by ..." or "dynamically loaded by".
# Neither the drawing stack nor the terminal's libraries (terminfo,
# libsixel) may be among them unless the run draws.
drawing_libraries='file=[^ ]*(drawing\.so|cairo|pango|glib|gobject|gio-|harfbuzz|fontconfig|freetype|pixman|X11|xcb|Xrender|Xext|sixel|tinfo)'
opened() {  # opened TRAVI ARG...: the files the loader opens for the run
  LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -oE 'file=[^ ]+' | sort -u
}

check_tree() {  # check_tree NAME TRAVI MODULE
  local name=$1 travi=$2 module=$3 out=$scratch/$1
  mkdir -p "$out"
  local -a commands=(
    "--help"
    "help solve"
    "solve $model"
    "solve --csv $combined"
    "solve --jsonl $examples/engine/sweep.jsonl"
    "influence $examples/engine/two_span_pattern.json --quantity M --at 6"
    "import lorvante $examples/esempio.dat --units 1"
    "import mirdasco $examples/solaio.dat --units 2"
  )
  local command
  for command in "${commands[@]}"; do
    # shellcheck disable=SC2086  # the words of the command
    if ! "$travi" $command >/dev/null 2>&1; then fail "$name: travi $command failed"; fi
    # shellcheck disable=SC2086
    local loaded
    loaded=$(opened "$travi" $command | grep -E "$drawing_libraries")
    [[ -z $loaded ]] || fail "$name: travi $command loads the drawing libraries: $loaded"
  done
  # The same check on a drawing finds them: the pattern is not blind.
  loaded=$(opened "$travi" solve --svg "$out/probe" -o /dev/null "$model")
  grep -q "file=$module" <<<"$loaded" || fail "$name: a drawing does not load $module: $loaded"
  grep -q 'file=libcairo' <<<"$loaded" || fail "$name: a drawing does not load cairo: $loaded"

  "$travi" solve --svg "$out/beam" --png "$out/beam" --pdf "$out/beam" -o /dev/null "$model" ||
    fail "$name: the drawings of $model"
  "$travi" solve --svg "$out/env" --pdf "$out/env" --patterns -o /dev/null "$combined" ||
    fail "$name: the drawings of $combined"
  "$travi" report "$combined" -o "$out/sheet.pdf" || fail "$name: the PDF sheet"
  "$travi" report "$model" -o "$out/sheet.html" || fail "$name: the HTML sheet"
}

build_travi=$build_dir/bin/travi
check_tree build "$build_travi" "$build_module"

prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install"
installed_travi=$prefix/bin/travi
installed_module=$prefix/${build_module#"$build_dir"/}
[[ -f $installed_module ]] || fail "the drawing module is not installed as $installed_module"
check_tree installed "$installed_travi" "$installed_module"

# The files travi(1) names under the prefix are installed there, and every
# file installed for travi beside its program and manual pages is named.
named=$(sed -n '/^\.SH FILES/,/^\.SH SEE ALSO/s/^\.I //p' "$source_dir/man/travi.1")
for file in $named; do
  [[ -f $prefix/$file ]] || fail "travi(1) names $file, which is not installed"
done
for file in share/man/man1/travi.1 share/man/man5/travi-model.5; do
  [[ -f $prefix/$file ]] || fail "the manual page $file is not installed"
done
while read -r file; do
  grep -qxF "$file" <<<"$named" || fail "$file is installed but travi(1) does not name it"
done < <(cd "$prefix" && find . -type f -path '*travi*' ! -path './bin/*' ! -path './share/man/*' | sed 's|^\./||')

# Both trees drew the same bytes; a PDF differs only in its creation date.
for file in beam.svg beam.png beam.pdf env-1.svg env-2.svg env-1.pdf sheet.pdf sheet.html; do
  if ! cmp -s <(grep -av CreationDate "$scratch/build/$file") <(grep -av CreationDate "$scratch/installed/$file"); then
    fail "$file differs between the build tree and the installation"
  fi
  [[ -s $scratch/build/$file ]] || fail "$file is empty"
done

# A module the installation cannot use: the run that draws says so, naming
# the file, exits with 1 and writes nothing; solving goes on.
refused() {  # refused WHAT FAULT: the installed module as WHAT is refused with FAULT
  local what=$1 fault=$2 err status
  err=$("$installed_travi" solve --svg "$scratch/refused" "$model" 2>&1 >"$scratch/refused.json")
  status=$?
  local wanted="travi: error: $fault: $installed_module"
  [[ $status == 1 && $err == "$wanted" ]] || fail "$what: status $status, '$err', not 1, '$wanted'"
  [[ ! -s $scratch/refused.json && ! -e $scratch/refused.svg ]] || fail "$what: something was written"
  err=$("$installed_travi" report "$model" -o "$scratch/refused.pdf" 2>&1)
  [[ $? == 1 && $err == "$wanted" && ! -e $scratch/refused.pdf ]] || fail "$what: the sheet: '$err'"
  "$installed_travi" solve "$model" >/dev/null || fail "$what: solving without drawings fails"
}
saved=$scratch/drawing.so
mv "$installed_module" "$saved"
refused "a missing module" "cannot load the drawing module (cannot open shared object file: No such file or directory)"
yes "not a shared object" | head -c 4096 >"$installed_module"
refused "a text file" "cannot load the drawing module (invalid ELF header)"
cp "$(find /usr/lib /lib -name 'libz.so.1' -print -quit)" "$installed_module"
refused "another library" "not a drawing module of travi (undefined symbol: travi_drawing_module_v1)"
other=${stamp%-*}-0123456789abcdef
sed "s/$stamp/$other/" "$saved" >"$installed_module"
refused "a module of another build" \
  "the drawing module is of another build of travi ($other, not $stamp); install travi again"

if ((failures > 0)); then
  echo "$failures checks failed"
  exit 1
fi
echo "travi in the build tree and installed: every check passed"
