#!/usr/bin/env bash
# Installs the build into a fresh temporary prefix and checks what lands there:
# the program, its menu entry (valid for desktop-file-validate), its icons and the guide.
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$prefix/bin/wyrmhold" ] || fail "bin/wyrmhold is missing or not executable"
entry=$prefix/share/applications/wyrmhold.desktop
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
    for line in 'Type=Application' 'Name=Wyrmhold' 'Exec=wyrmhold' 'Icon=wyrmhold'; do
        grep -qx "$line" "$entry" || fail "menu entry lacks '$line'"
    done
    grep -qE '^Comment=.+' "$entry" || fail "menu entry has no comment"
    grep -qE '^Categories=(.*;)?Game;' "$entry" || fail "menu entry is not in the Game category"
else
    fail "share/applications/wyrmhold.desktop is missing"
fi
for size in 32 64; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/wyrmhold.png
    if [ -f "$icon" ]; then
        file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size x $size PNG"
    else
        fail "the ${size}x${size} icon is missing"
    fi
done
guide=$prefix/share/doc/wyrmhold/bloodwork-guide.html
if [ -f "$guide" ]; then
    grep -q '<title>The Bloodwork Guide</title>' "$guide" || fail "the Bloodwork guide has no title"
else
    fail "share/doc/wyrmhold/bloodwork-guide.html is missing"
fi
# Nothing but the program, its entry, its icons and the guide is installed.
extra=$(cd "$prefix" && find . -type f | sort | grep -vxE '\./bin/wyrmhold|\./share/applications/wyrmhold\.desktop|\./share/icons/hicolor/(32x32|64x64)/apps/wyrmhold\.png|\./share/doc/wyrmhold/bloodwork-guide\.html' || true)
[ -z "$extra" ] || fail "unexpected files installed: $extra"
# The installed program must not look for libraries in the build tree.
if command -v readelf >/dev/null && readelf -d "$prefix/bin/wyrmhold" | grep -qF "$(cd "$build" && pwd)"; then
    fail "bin/wyrmhold keeps a run path into the build tree"
fi

if [ "$failures" -eq 0 ]; then echo "install into $prefix: all checks passed"; fi
exit $((failures > 0))
