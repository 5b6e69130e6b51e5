#!/usr/bin/env bash
# Builds the .deb from a build tree and checks it as a school's computer would meet it: the files it holds,
# the fields of its control file, that apt could install it here, and that the programs run from an unpacked
# copy. As root it also installs the package with dpkg into a scratch root.
#   check_package.sh CMAKE CPACK BUILD_DIR VERSION
set -euo pipefail

cmake=$1
cpack=$2
build_dir=$3
version=$4
package=classroom-testing-kit

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack" >&2; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "built $(basename "$deb")"

# The files a teacher needs, where man, the desktop and the guide's readers look.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
  ./usr/bin/tester ./usr/bin/grader ./usr/bin/tstcheck ./usr/bin/tstreport ./usr/bin/tstconvert ./usr/bin/tstprint \
  ./usr/bin/tester-terminal \
  ./usr/share/man/man1/tester.1.gz ./usr/share/man/man1/grader.1.gz ./usr/share/man/man1/tstcheck.1.gz \
  ./usr/share/man/man1/tstreport.1.gz ./usr/share/man/ru/man1/tstreport.1.gz \
  ./usr/share/man/man1/tester-terminal.1.gz ./usr/share/man/man1/tstconvert.1.gz ./usr/share/man/man1/tstprint.1.gz \
  ./usr/share/man/ru/man1/tester.1.gz ./usr/share/man/ru/man1/grader.1.gz ./usr/share/man/ru/man1/tstcheck.1.gz \
  ./usr/share/man/ru/man1/tester-terminal.1.gz ./usr/share/man/ru/man1/tstconvert.1.gz \
  ./usr/share/man/ru/man1/tstprint.1.gz \
  ./usr/sbin/tester-server ./usr/libexec/$package/tester-session ./usr/libexec/$package/tester-sound \
  ./usr/bin/tstclass \
  ./usr/share/man/man1/tstclass.1.gz ./usr/share/man/ru/man1/tstclass.1.gz \
  ./usr/share/man/man8/tester-server.8.gz ./usr/share/man/ru/man8/tester-server.8.gz \
  ./usr/share/applications/$package.desktop ./usr/share/icons/hicolor/scalable/apps/$package.svg \
  ./usr/share/doc/$package/teachers-guide.md ./usr/share/doc/$package/README.md ./usr/share/doc/$package/changelog.gz \
  ./usr/share/doc/$package/examples/capitals.tst ./usr/share/doc/$package/examples/journal-sample.csv \
  ./usr/share/doc/$package/examples/class-journal.csv; do
  grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
if grep -v '^\./usr/' <<<"$listing" | grep -q .; then fail "files outside /usr: $(grep -v '^\./usr/' <<<"$listing")"; fi
if grep -q '^\./usr/local/' <<<"$listing"; then fail "files under /usr/local"; fi

# `cmake --install` puts the very same files in place.
DESTDIR="$scratch/destdir" "$cmake" --install "$build_dir" --prefix /usr >/dev/null
installed=$(cd "$scratch/destdir" && find . ! -type d | sort)
packaged=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$installed" = "$packaged" ] || fail "cmake --install and the package differ: $(diff <(echo "$installed") <(echo "$packaged"))"

# The control fields: the dependencies come from what the programs link, and nothing of the build's own tools.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = "$package" ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
grep -q 'libc6 (>= ' <<<"$depends" || fail "Depends lacks libc6 with a version: $depends"
for unwanted in gtest gmock vterm '-dev'; do
  if grep -q -- "$unwanted" <<<"$depends"; then fail "Depends names $unwanted: $depends"; fi
done
[ -n "$(field Description)" ] || fail "no Description"
# A statically linked tester carries the C library inside it: the package names the glibc source it was linked
# with, the one whose name service modules it loads at run time (and a dynamic tester names none).
built_using=$(field Built-Using)
echo "Built-Using: $built_using"
dpkg-deb -x "$deb" "$scratch/fields"
if readelf --program-headers "$scratch/fields/usr/bin/tester" | grep -q INTERP; then
  if grep -q 'glibc' <<<"$built_using"; then fail "a dynamic tester, yet Built-Using names glibc: $built_using"; fi
else
  libc_source=$(dpkg-query --show --showformat='${source:Package} (= ${source:Version})' libc6-dev)
  grep -qF "$libc_source" <<<"$built_using" ||
    fail "tester is static but Built-Using lacks $libc_source: '$built_using'"
fi
# The sound library is loaded only when a tone plays, in tester-sound, so nothing links it: the package must still
# ask for it.
grep -q 'libasound2' <<<"$(field Recommends)" || fail "Recommends lacks the sound library: $(field Recommends)"
# The launcher asks xterm for DejaVu Sans Mono, which has the Cyrillic letters and the box drawing.
grep -q 'fonts-dejavu-core' <<<"$(field Recommends)" || fail "Recommends lacks the launcher's font: $(field Recommends)"

# apt would install it here: every dependency is known and satisfiable.
if ! apt-get install --simulate --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log" >&2
  fail "apt-get cannot install the package"
fi

# Unpacked, the programs run and find what was installed beside them.
root="$scratch/root"
dpkg -x "$deb" "$root"
first_line() { head -n 1 <<<"$1"; }
out=$(LC_ALL=C.UTF-8 "$root/usr/bin/tester" --version </dev/null) || fail "tester --version failed"
[ "$(first_line "$out")" = "tester $version" ] || fail "tester --version said '$(first_line "$out")'"
out=$(LC_ALL=C.UTF-8 "$root/usr/libexec/$package/tester-sound" --version </dev/null) ||
  fail "tester-sound --version failed"
[ "$(first_line "$out")" = "tester-sound $version" ] || fail "tester-sound --version said '$(first_line "$out")'"
# The class server's set-up names, as the login shell, the session program the package installed, whatever prefix
# the build was configured with: its lookup, run from the unpacked script's place.
sed -n '/^installed_session=/,/^session=/p' "$root/usr/sbin/tester-server" >"$scratch/session-lookup.sh"
session=$(env -u TESTER_SERVER_SESSION sh -c '. "$1"; printf %s "$session"' "$root/usr/sbin/tester-server" \
  "$scratch/session-lookup.sh")
[ "$session" = "$(cd -P "$root/usr/libexec/$package" && pwd -P)/tester-session" ] ||
  fail "tester-server would make '$session' the class account's shell"
help=$(LC_ALL=C.UTF-8 "$root/usr/bin/tstcheck" --help </dev/null) || fail "tstcheck --help failed"
grep -qF "$root/usr/share/doc/$package/teachers-guide.md" <<<"$help" ||
  fail "tstcheck --help does not point at the installed guide: $(grep -i guide <<<"$help")"
(cd "$root/usr/share/doc/$package/examples" && "$root/usr/bin/tstcheck" >/dev/null) ||
  fail "tstcheck finds errors in the installed sample tests"
out=$(LC_ALL=C.UTF-8 "$root/usr/bin/tstreport" --version </dev/null) || fail "tstreport --version failed"
[ "$(first_line "$out")" = "tstreport $version" ] || fail "tstreport --version said '$(first_line "$out")'"
(cd "$root/usr/share/doc/$package/examples" && "$root/usr/bin/tstreport" class-journal.csv >/dev/null 2>&1) ||
  fail "tstreport cannot make the report of the installed sample journal"
# The bank converter and the printed page run from the package on its own sample tests. Out to Moodle XML the
# commentary becomes comments (exit 1, told); back, the test is whole and clean.
code=0
"$root/usr/bin/tstconvert" "$root/usr/share/doc/$package/examples/capitals.tst" "$scratch/capitals.xml" 2>/dev/null ||
  code=$?
[ "$code" -eq 1 ] || fail "the installed tstconvert wrote Moodle XML with exit code $code, not 1"
"$root/usr/bin/tstconvert" "$scratch/capitals.xml" "$scratch/capitals.tst" || fail "the installed tstconvert cannot read it back"
"$root/usr/bin/tstcheck" "$scratch/capitals.tst" >/dev/null || fail "tstcheck finds errors in the test brought back"
"$root/usr/bin/tstprint" "$root/usr/share/doc/$package/examples/capitals.tst" -o "$scratch/capitals.html" --variants 2 \
  || fail "the installed tstprint cannot print a sample test"
desktop-file-validate "$root/usr/share/applications/$package.desktop" || fail "the launcher is not valid"
for page in "$root"/usr/share/man/man1/*.1.gz "$root"/usr/share/man/ru/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
for language in en ru; do
  found=$(MANPATH="$root/usr/share/man" man -L "$language" -w tester)
  case $language in
    en) expected="$root/usr/share/man/man1/tester.1.gz" ;;
    ru) expected="$root/usr/share/man/ru/man1/tester.1.gz" ;;
  esac
  [ "$found" = "$expected" ] || fail "man -L $language finds '$found', not $expected"
done

# Installed with dpkg itself, into a scratch root with an empty package database.
if [ "$(id -u)" -eq 0 ]; then
  target="$scratch/target"
  mkdir -p "$target/var/lib/dpkg/info" "$target/var/lib/dpkg/updates"
  : >"$target/var/lib/dpkg/status"
  if dpkg --root="$target" --force-depends --log=/dev/null -i "$deb" >"$scratch/dpkg.log" 2>&1; then
    out=$(LC_ALL=C.UTF-8 "$target/usr/bin/tester" --version </dev/null) || fail "installed tester --version failed"
    [ "$(first_line "$out")" = "tester $version" ] || fail "installed tester --version said '$(first_line "$out")'"
    dpkg --root="$target" -s "$package" | grep -qx 'Status: install ok installed' || fail "dpkg does not list it"
  else
    cat "$scratch/dpkg.log" >&2
    fail "dpkg --root -i failed"
  fi
else
  echo "not root: the dpkg --root installation is left out"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "the package is complete"
