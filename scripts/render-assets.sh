#!/usr/bin/env bash
# Renders the artwork in assets/ from the SVG sources in assets/src/ and writes
# assets/assets.qrc. Run by hand after editing a source; the rendered files are
# committed so that building the program needs no renderer. Running it again
# without changes to the sources reproduces the same bytes.
#
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
assets=$root/assets
src=$assets/src

for tool in rsvg-convert convert; do
  command -v "$tool" >/dev/null || {
    echo "render-assets: $tool is missing (apt-get install librsvg2-bin imagemagick)" >&2
    exit 1
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# render SOURCE OUTPUT SIZE [HEIGHT]
render() {
  rsvg-convert --width "$3" --height "${4:-$3}" --format png --output "$2" "$1"
}

# The button framework clears every pixel whose colour equals the lower-left
# one, so that pixel must be fully transparent (0,0,0,0) and no visible pixel
# may share its colour, not even when the alpha channel is ignored.
check_glyph() {
  local png=$1 corner blacks
  corner=$(convert "$png" -format '%[fx:int(255*p{0,h-1}.a)]' info:)
  if [[ $corner != 0 ]]; then
    echo "render-assets: lower-left pixel of $png is not transparent" >&2
    exit 1
  fi
  blacks=$(convert "$png" -depth 8 txt:- | grep -c ' (0,0,0,\([1-9]\|[1-9][0-9]\+\))' || true)
  if [[ $blacks != 0 ]]; then
    echo "render-assets: $png has $blacks visible pixels of the transparent colour" >&2
    exit 1
  fi
}

mkdir -p "$assets/icons" "$assets/glyphs" "$assets/pictures"

cp "$src/icons/app.svg" "$assets/icons/app.svg"
render "$src/icons/app-16.svg" "$assets/icons/app-16.png" 16
render "$src/icons/app.svg" "$assets/icons/app-32.png" 32
render "$src/icons/app.svg" "$assets/icons/app-48.png" 48
render "$src/icons/help-16.svg" "$assets/icons/help-16.png" 16
render "$src/icons/help.svg" "$assets/icons/help-32.png" 32

for glyph in play pause previous next stop help info exit add remove clear; do
  render "$src/glyphs/$glyph.svg" "$assets/glyphs/$glyph.png" 24
  check_glyph "$assets/glyphs/$glyph.png"
done

render "$src/pictures/display.svg" "$assets/pictures/display.png" 313 97
render "$src/icons/app.svg" "$assets/pictures/badge.png" 50

# JPEG has no alpha: the emblem is laid on its backdrop first. Full chroma keeps
# the aqua notes crisp on the dark tile.
render "$src/pictures/about-background.svg" "$work/about-background.png" 64
render "$src/icons/app.svg" "$work/emblem.png" 52
convert "$work/about-background.png" "$work/emblem.png" -geometry +6+5 -composite \
  -strip -sampling-factor 1x1 -quality 90 "$assets/pictures/about.jpg"

{
  echo '<!DOCTYPE RCC>'
  echo '<RCC version="1.0">'
  echo '  <qresource prefix="/">'
  (cd "$assets" && find icons glyphs pictures -type f | LC_ALL=C sort) |
    sed 's|.*|    <file>&</file>|'
  echo '  </qresource>'
  echo '</RCC>'
} >"$assets/assets.qrc"

echo "render-assets: done"
