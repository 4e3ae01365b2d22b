#!/usr/bin/env bash
# installed_package.sh BUILD_DIR SOURCE_DIR [CPACK]: builds the Debian package, unpacks it into a
# temporary root (dpkg-deb -x) and checks what an installed game needs: every file of the
# game's data, the desktop files, the version, and a headless scenario played by the installed
# game from its own tree, drawing what the build tree's game draws and writing nothing there.
set -euo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
cpack="${3:-cpack}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "installed package: $*" >&2
  exit 1
}

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  fail "cpack failed"
fi
debs=("$tmp"/pkg/*.deb)
[ -f "${debs[0]}" ] || fail "cpack wrote no .deb"
deb="${debs[0]}"
dpkg-deb -x "$deb" "$tmp/root"
root="$tmp/root"
share="$root/usr/share/manna"

# The package's version is the game's, and its dependencies come from the shared libraries.
version="$(dpkg-deb -f "$deb" Version)"
[ "$("$root/usr/bin/manna" --version)" = "manna $version" ] ||
  fail "manna --version is not 'manna $version'"
"$root/usr/bin/manna" --help | head -1 | grep -q '^Usage: manna ' || fail "manna --help has no usage"
status=0
"$root/usr/bin/manna" --no-such-option 2>"$tmp/stderr" || status=$?
[ "$status" -eq 2 ] && [ "$(wc -l <"$tmp/stderr")" -eq 1 ] ||
  fail "an unknown option gave status $status and: $(cat "$tmp/stderr")"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsqlite3-0 libcurl4 fonts-dejavu-core; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

# Every file the game reads is installed under share/manna.
missing=0
while read -r file; do
  if [ ! -f "$share/$file" ]; then
    echo "not installed: share/manna/$file" >&2
    missing=1
  fi
done < <(
  cd "$source/assets" && find layouts sprites config content -type f ! -name '*.md' ! -name EDTKey.txt
  cd "$build/generated" && find audio StreamingAssets -type f &&
    find sprites -type f \( -name '*.png' -o -name '*.jpg' \)
)
for file in usr/bin/manna usr/bin/manna-content usr/share/applications/manna.desktop \
  usr/share/metainfo/io.manna.Manna.metainfo.xml usr/share/icons/hicolor/scalable/apps/manna.svg \
  usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/manna.png \
  usr/share/man/man6/manna.6.gz usr/share/doc/manna/copyright; do
  if [ ! -f "$root/$file" ]; then
    echo "not installed: $file" >&2
    missing=1
  fi
done
[ "$missing" -eq 0 ] || fail "files missing from the package"

# The rasters serve the sprites of the folder their marker names: the installed one. Unpacked
# elsewhere, the marker is set to where they are, as installing there would have written it.
[ "$(cat "$share/sprites/source.txt")" = /usr/share/manna/sprites ] ||
  fail "the sprites' marker names $(cat "$share/sprites/source.txt")"
echo "$share/sprites" >"$share/sprites/source.txt"

"$root/usr/bin/manna-content" validate "$share/content" --sprites "$share/sprites" \
  --config "$share/config" >"$tmp/validate.log" 2>&1 || {
  cat "$tmp/validate.log" >&2
  fail "the installed content does not validate"
}

# The installed game plays from its own files and leaves them as they were; the player's
# data goes to the data directory given.
checksums() { (cd "$share" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
before="$(checksums)"
scenario="$source/packaging/screenshots.scn"
mkdir -p "$tmp/installed" "$tmp/built"
(cd "$tmp/installed" && env -u MANNA_DATA_DIR "$root/usr/bin/manna" --headless \
  --script "$scenario" --data-dir "$tmp/player") || fail "the installed game failed $scenario"
[ "$(checksums)" = "$before" ] || fail "the installed game changed its own files"
[ -f "$tmp/player/store.db" ] || fail "no store in the player's data directory"
(cd "$tmp/built" && env -u MANNA_DATA_DIR "$build/manna" --headless --script "$scenario") ||
  fail "the build tree's game failed $scenario"
for shot in "$tmp"/built/*.png; do
  cmp -s "$shot" "$tmp/installed/$(basename "$shot")" ||
    fail "the installed game draws $(basename "$shot") differently from the build tree's"
done
echo "installed package: $(basename "$deb") plays from $share"
