# The installed program's place on the desktop, and a Debian package of everything
# `cmake --install` installs, built with `cpack` in a release build configured with
# -DCMAKE_INSTALL_PREFIX=/usr (scripts/check-package.sh builds and checks it).
add_subdirectory(${PROJECT_SOURCE_DIR}/desktop ${PROJECT_BINARY_DIR}/desktop)

set(EZGIVAR_PACKAGE_MAINTAINER "Ezgivar developers <ezgivar@example.org>"
  CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ezgivar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${EZGIVAR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small music player with a Turkish interface")
# Lines of the long description stay within 80 columns, as Debian's checker asks.
set(CPACK_PACKAGE_DESCRIPTION "Ezgivar plays mp3, wav and MIDI files from a play list: play, pause, stop,
previous and next, automatic advance at the end of a track, a scrolling title,
the elapsed time, a Turkish date-and-time status line and three sliders for the
sound system's levels. Files opened from a file manager are added to the
player that runs.")
# The files land where the desktop entry's Path= says they are.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# What the program loads at run time, as Debian 12 names it: Qt, GStreamer with the plugins
# for mp3, wav and MIDI (fluidsynth), the PulseAudio sink (in plugins-good since 1.22) and
# the X11 video sinks, a General MIDI soundfont, the PulseAudio client library, the fonts the
# windows name and Qt's translations, which its dialogs speak in the desktop's language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), \
libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libqt6dbus6 (>= 6.4), \
libglib2.0-0 (>= 2.56), libgstreamer1.0-0 (>= 1.22), libgstreamer-plugins-base1.0-0 (>= 1.22), \
gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-x, \
libpulse0, timgm6mb-soundfont | fluid-soundfont-gm, fonts-liberation2, qt6-translations-l10n")
# The help window's browser engine is a plugin; without it a plain stand-in page shows.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6webenginewidgets6 (>= 6.4)")

include(CPack)
