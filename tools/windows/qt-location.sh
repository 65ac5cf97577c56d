# Where Qt for Windows lives, for the scripts that build, pack and unpack it
# (sourced): the version is the host Qt's, whose moc, rcc and uic the cross
# build runs, and the folder is DUMOL_WINDOWS_QT, else one named after that
# version in /var/cache/dumol-windows, as the windows preset expects.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
qt_version=${qt_version%%+*}
qt_prefix=${DUMOL_WINDOWS_QT:-/var/cache/dumol-windows/qt-$qt_version}
# build-qt.sh touches it last: a folder without it is not a usable Qt.
qt_complete_mark=$qt_prefix/dumol-qt-complete
# The prebuilt Qt as pack-qt.sh writes it and unpack-qt.sh reads it; it
# unpacks to one folder, qt-VERSION.
qt_tarball_name=qt-$qt_version-mingw-w64-static.tar.xz
