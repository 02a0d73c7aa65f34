#!/usr/bin/env bash
# Builds the Debian package from a release build folder, checks it with lintian, unpacks it into a
# temporary root and plays the first job from there headless, from another working folder, so
# the installed game must find its own content.
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

desktop-file-validate "$source/packaging/paintcrew.desktop"
appstreamcli validate --no-net --pedantic "$source/packaging/org.paintcrew.PaintCrew.metainfo.xml" >/dev/null

(cd "$build" && cpack --config CPackConfig.cmake -G DEB -B "$work/out" >/dev/null)
deb="$(ls "$work"/out/paintcrew_*.deb)"
echo "package: $(basename "$deb")"
# lintian refuses to be quiet about running as root; everything else it says matters.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2)

# The libraries the game opens at run time are not in the executable's list, so the package
# must name them itself.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
  [[ ", $depends," == *", $library"[\ ,]* ]] || { echo "the package does not depend on $library: $depends" >&2; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/paintcrew usr/share/paintcrew/project.json usr/share/applications/paintcrew.desktop \
            usr/share/icons/hicolor/256x256/apps/paintcrew.png usr/share/metainfo/org.paintcrew.PaintCrew.metainfo.xml; do
  [ -e "$work/root/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done

cd /
summary="$(env -u PAINTCREW_CONTENT "$work/root/usr/bin/paintcrew" --headless --autoplay --seconds 600 \
  --data-dir "$work/data")"
echo "$summary" | grep -q '  levels won: [1-9]' || { echo "$summary" >&2; echo "the installed game won no level" >&2; exit 1; }
grep -q "content $work/root/usr/share/paintcrew," "$work/data/paintcrew.log" ||
  { echo "the installed game did not use its own content:" >&2; grep 'starting' "$work/data/paintcrew.log" >&2; exit 1; }
echo "the installed game played from $work/root and won: $(echo "$summary" | grep 'levels won')"
