#!/usr/bin/env bash
# Installs the build in <build folder> into a temporary prefix and checks what a desktop
# needs from it: the program and its channel links, a desktop entry that passes
# desktop-file-validate and starts the installed program, the icon it names (the drawing and
# every PNG size, each of its own size), an action of that entry for each set of panels the channel links offer, and
# AppStream metadata that passes appstreamcli; then builds the Debian package of the build with
# CPack and checks it with lintian (no errors).
set -uo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
passed=0
failed=0
check() {  # check <what> <command...>
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $what"
    failed=$((failed + 1))
  fi
}

if ! cmake --install "$build" --prefix "$stage/usr" >"$stage/install.log" 2>&1; then
  cat "$stage/install.log"
  echo "0 passed, 1 failed"
  exit 1
fi
usr=$stage/usr

check "the program is installed" test -x "$usr/bin/quenby"
for channel in zorvik sundle-cu tarn-cu pelm-cu olvar-cu quarn-cu; do
  check "the channel link $channel names the program" \
    test "$(readlink "$usr/bin/$channel")" = quenby
done

# The program's modules, where the program looks for them beside its folder.
for module in libquenby_audio.so libquenby_xlsx.so libquenby_zip.so libquenby_charts.so \
    libquenby_net.so libquenby_serial.so libquenby_svg.so; do
  check "the module $module is installed" \
    test -n "$(find "$usr/lib" -path "*/quenby/$module" -print -quit)"
done

desktop=$usr/share/applications/quenby.desktop
check "desktop-file-validate passes" desktop-file-validate "$desktop"
check "the entry is in Utility and Engineering" \
  grep -qx 'Categories=Utility;Engineering;' "$desktop"
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[Desktop Action/s/^Exec=//p' "$desktop")
check "the entry starts the installed program ($exec_line)" test -x "$usr/bin/${exec_line%% *}"
# Every action starts an installed channel link of its own name (which panels each one offers,
# one action per set of panels, is checked with the program's own tables by the shell tests).
actions=$(sed -n 's/^Actions=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort | tr '\n' ' ')
links=$(find "$usr/bin" -type l -lname quenby -printf '%f\n' | sort | tr '\n' ' ')
check "the desktop entry has actions" test -n "$actions"
for action in $actions; do
  check "the action $action starts its channel" \
    test "$(sed -n "/^\[Desktop Action $action\]/,/^\[/s/^Exec=//p" "$desktop")" = "$action"
  check "the action $action names a channel link ($links)" grep -qw -- "$action" <<<"$links"
done
icon=$(sed -n 's/^Icon=//p' "$desktop")
check "the drawing of icon $icon" test -s "$usr/share/icons/hicolor/scalable/apps/$icon.svg"
for size in 16 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  check "the ${size}x${size} icon" grep -q "PNG image data, $size x $size" <(file "$png")
done

for metainfo in "$usr"/share/metainfo/*.metainfo.xml; do
  check "appstreamcli validates $(basename "$metainfo")" \
    appstreamcli validate --no-net "$metainfo"
  check "the metadata launches the desktop entry" \
    grep -q '<launchable type="desktop-id">quenby.desktop</launchable>' "$metainfo"
  for program in quenby $links; do
    check "the metadata names the program $program" grep -q "<binary>$program</binary>" "$metainfo"
  done
done

# The Debian package of this build, as scripts/package makes it from the package preset's.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$stage/deb" >"$stage/cpack.log" 2>&1; then
  cat "$stage/cpack.log"
  check "cpack builds the package" false
else
  deb=$(ls "$stage"/deb/quenby_*.deb)
  contents=$(dpkg-deb -c "$deb")
  for doc in copyright changelog.gz; do
    check "the package holds /usr/share/doc/quenby/$doc" \
      grep -q "/usr/share/doc/quenby/$doc\$" <<<"$contents"
  done
  check "lintian finds no error in $(basename "$deb")" lintian --fail-on error "$deb"
fi

echo "$passed passed, $failed failed"
test "$failed" -eq 0
