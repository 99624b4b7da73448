#!/bin/sh
# Installs what the benchmark needs beyond the project's own dependencies: the peer
# players it is compared with, the bare decoders that set the floor, and the measuring
# tools. None of this is needed to build, test or run the player.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/install-deps.sh"

PACKAGES="
audacious qmmp mpv strawberry
mpg123
dbus-daemon x11-utils xdotool xvfb
pulseaudio pulseaudio-utils sox lame
gstreamer1.0-tools gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-pulseaudio
python3 strace valgrind
qt6-base-dev g++ pkg-config cmake ninja-build
"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

as_root=""
[ "$(id -u)" -eq 0 ] || as_root="sudo"
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -qq
# shellcheck disable=SC2086
$as_root apt-get install -y -qq --no-install-recommends $missing
