#!/bin/sh
# Installs the Debian packages Ezgivar needs to build, run and test.
# Packages already present are left alone; runs apt only when something is missing.
set -eu

PACKAGES="
cmake ninja-build g++ pkg-config clang-format
qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev qt6-translations-l10n
libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
gstreamer1.0-pulseaudio gstreamer1.0-x gstreamer1.0-tools
libpulse-dev pulseaudio pulseaudio-utils
pipewire pipewire-pulse wireplumber dbus-daemon
timgm6mb-soundfont fonts-liberation2 locales desktop-file-utils
xvfb xauth xdotool x11-utils libxcb1-dev openbox
lintian appstream
sox lame
"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=""
else
    as_root="sudo"
fi

echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -qq
# shellcheck disable=SC2086
$as_root apt-get install -y -qq --no-install-recommends $missing
