#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a fresh temporary prefix and checks what lands there:
# the program, its menu entry (valid for desktop-file-validate), its icons, its
# software-centre metadata (valid for appstreamcli), its manual page, its
# copyright and changelog, and the Bloodwork guide; and the tools module where
# the installed program finds it (a roll from the command line needs it).
# Usage: check-install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[ -x "$prefix/bin/wyrmhold" ] || fail "bin/wyrmhold is missing or not executable"
[ -f "$prefix/lib/wyrmhold/wyrmhold-tools.so" ] || fail "lib/wyrmhold/wyrmhold-tools.so is missing"
rolled=$("$prefix/bin/wyrmhold" --roll 2d1+1 --no-log 2>&1) || true
[ "$rolled" = "2d1+1: 1, 1; total 3" ] || fail "the installed program does not roll with its tools: $rolled"
id=io.github.wyrmhold.Wyrmhold
entry=$prefix/share/applications/$id.desktop
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
    for line in 'Type=Application' 'Name=Wyrmhold' 'Exec=wyrmhold' 'Icon=wyrmhold'; do
        grep -qx "$line" "$entry" || fail "menu entry lacks '$line'"
    done
    grep -qE '^Comment=.+' "$entry" || fail "menu entry has no comment"
    grep -qE '^Categories=(.*;)?Game;' "$entry" || fail "menu entry is not in the Game category"
    grep -qx 'Exec=wyrmhold --log' "$entry" || fail "menu entry lacks the Session Log action"
else
    fail "share/applications/$id.desktop is missing"
fi
metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate rejects $metainfo"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
        fail "the metadata does not launch $id.desktop"
else
    fail "share/metainfo/$id.metainfo.xml is missing"
fi
man=$prefix/share/man/man1/wyrmhold.1.gz
if [ -f "$man" ]; then
    warnings=$(zcat "$man" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1 || true)
    [ -z "$warnings" ] || fail "the manual page has roff warnings: $warnings"
else
    fail "share/man/man1/wyrmhold.1.gz is missing"
fi
for doc in copyright changelog.gz; do
    [ -f "$prefix/share/doc/wyrmhold/$doc" ] || fail "share/doc/wyrmhold/$doc is missing"
done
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
# Nothing but the files above is installed.
expected='\./bin/wyrmhold|\./lib/wyrmhold/wyrmhold-tools\.so|\./share/applications/io\.github\.wyrmhold\.Wyrmhold\.desktop|\./share/icons/hicolor/(32x32|64x64)/apps/wyrmhold\.png'
expected+='|\./share/metainfo/io\.github\.wyrmhold\.Wyrmhold\.metainfo\.xml|\./share/man/man1/wyrmhold\.1\.gz'
expected+='|\./share/doc/wyrmhold/(copyright|changelog\.gz|bloodwork-guide\.html)'
extra=$(cd "$prefix" && find . -type f | sort | grep -vxE "$expected" || true)
[ -z "$extra" ] || fail "unexpected files installed: $extra"
# The installed program must not look for libraries in the build tree.
for binary in bin/wyrmhold lib/wyrmhold/wyrmhold-tools.so; do
    if command -v readelf >/dev/null && readelf -d "$prefix/$binary" | grep -qF "$(cd "$build" && pwd)"; then
        fail "$binary keeps a run path into the build tree"
    fi
done

if [ "$failures" -eq 0 ]; then echo "install into $prefix: all checks passed"; fi
exit $((failures > 0))
