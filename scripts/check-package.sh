#!/bin/sh
# Builds the Debian package from a release build, unpacks it into a throw-away folder and
# checks it: the files it installs, its desktop entry, its AppStream metadata, dependencies
# that name every run-time package, exist in the archive and resolve on this machine, and
# Debian's own checker, lintian, which must report nothing at all.
# Usage: scripts/check-package.sh [build folder]     (default: build/package)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/package"}

"$root/scripts/install-deps.sh"

echo "Building the release and the package in $build"
cd "$root"
cmake --preset release -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/ezgivar_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/ezgivar_*.deb)
echo "Checking $deb"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unpacked="$scratch/root"
dpkg-deb -x "$deb" "$unpacked"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The files, exactly.
cat >"$scratch/expected" <<'FILES'
./usr/bin/ezgivar
./usr/lib/ezgivar/plugins/ezgivar-engine
./usr/lib/ezgivar/plugins/libezgivar_webengine.so
./usr/share/applications/ezgivar.desktop
./usr/share/doc/ezgivar/changelog.gz
./usr/share/doc/ezgivar/copyright
./usr/share/ezgivar/yardim/yardim.htm
./usr/share/icons/hicolor/16x16/apps/ezgivar.png
./usr/share/icons/hicolor/32x32/apps/ezgivar.png
./usr/share/icons/hicolor/48x48/apps/ezgivar.png
./usr/share/icons/hicolor/scalable/apps/ezgivar.svg
./usr/share/man/man1/ezgivar.1.gz
./usr/share/man/tr/man1/ezgivar.1.gz
./usr/share/metainfo/org.example.ezgivar.metainfo.xml
FILES
(cd "$unpacked" && find . -type f -o -type l | LC_ALL=C sort) >"$scratch/actual"
if ! diff -u "$scratch/expected" "$scratch/actual" >"$scratch/files.diff"; then
    fail "the package's files differ from the expected list:"
    cat "$scratch/files.diff"
fi
[ -x "$unpacked/usr/bin/ezgivar" ] || fail "usr/bin/ezgivar is not executable"
for icon in 16 32 48; do
    file "$unpacked/usr/share/icons/hicolor/${icon}x${icon}/apps/ezgivar.png" |
        grep -q "$icon x $icon" || fail "the ${icon}x${icon} icon is not $icon pixels square"
done
if ldd "$unpacked/usr/bin/ezgivar" | grep -q "not found"; then
    fail "libraries of the program are missing:"
    ldd "$unpacked/usr/bin/ezgivar" | grep "not found"
fi

# The desktop entry: valid, starting the installed program in the folder of its help page.
entry="$unpacked/usr/share/applications/ezgivar.desktop"
if ! desktop-file-validate "$entry" >"$scratch/validate" 2>&1 || [ -s "$scratch/validate" ]; then
    fail "desktop-file-validate:"
    cat "$scratch/validate"
fi
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = "ezgivar %F" ] || fail "Exec is '$(value Exec)', not 'ezgivar %F'"
[ "$(value Icon)" = ezgivar ] || fail "Icon is '$(value Icon)', not ezgivar"
[ "$(value Path)" = /usr/share/ezgivar ] || fail "Path is '$(value Path)', not /usr/share/ezgivar"
[ -f "$unpacked$(value Path)/yardim/yardim.htm" ] || fail "no help page below Path"

# The dependencies.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
names() { echo "$1" | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | sed '/^$/d'; }
has() { names "$1" | grep -qx "$2"; }
for package in libqt6widgets6 libqt6dbus6 libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad \
    gstreamer1.0-x libpulse0 timgm6mb-soundfont fluid-soundfont-gm fonts-liberation2 \
    qt6-translations-l10n; do
    has "$depends" "$package" || fail "Depends does not name $package"
done
has "$depends, $recommends" libqt6webenginewidgets6 || fail "libqt6webenginewidgets6 is not named"
for package in $(names "$depends, $recommends"); do
    apt-cache show "$package" >/dev/null 2>&1 || fail "no package $package in the archive"
done
# Every library the program links comes from a package it depends on.
mkdir -p "$scratch/shlibs/debian" && touch "$scratch/shlibs/debian/control"
linked=$(cd "$scratch/shlibs" && dpkg-shlibdeps -O "$unpacked/usr/bin/ezgivar" 2>/dev/null |
    sed 's/^shlibs:Depends=//')
[ -n "$linked" ] || fail "dpkg-shlibdeps found no libraries of the program"
for package in $(names "$linked"); do
    has "$depends" "$package" || fail "the program links a library of $package, not in Depends"
done
if ! apt-get install --simulate -qq "$deb" >"$scratch/simulate" 2>&1; then
    fail "apt-get cannot install the package here:"
    cat "$scratch/simulate"
fi

# The AppStream metadata: accepted without a single note.
metainfo="$unpacked/usr/share/metainfo/org.example.ezgivar.metainfo.xml"
if ! appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream" 2>&1; then
    fail "appstreamcli validate:"
    cat "$scratch/appstream"
fi

# Debian's checker: no error and no warning. (As root it also says on standard error that
# it would rather not run as root; that is about this machine, not the package.)
if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian" 2>"$scratch/lintian.err" ||
    [ -s "$scratch/lintian" ]; then
    fail "lintian:"
    cat "$scratch/lintian" "$scratch/lintian.err"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "The package is complete."
