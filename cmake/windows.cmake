# What the Windows cross build needs that Debian does not package for mingw.

# GoogleTest from Debian's source (libgtest-dev puts it in /usr/src): the
# same version as the Linux build's, as the GTest::gtest and GTest::gtest_main
# targets the tests link to.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Qt's base module for Windows, built statically by tools/windows/build-qt.sh
# into a folder outside the checkout named after the host Qt's version (the
# build runs that Qt's moc, rcc and uic). DUMOL_WINDOWS_QT, as a variable or
# in the environment, points elsewhere. Without it nothing with a window is
# built.
set(dumol_windows_qt /var/cache/dumol-windows/qt-6.4.2)
if(DEFINED ENV{DUMOL_WINDOWS_QT})
  set(dumol_windows_qt $ENV{DUMOL_WINDOWS_QT})
endif()
set(DUMOL_WINDOWS_QT ${dumol_windows_qt} CACHE PATH "Qt for Windows, as tools/windows/build-qt.sh installs it")
list(APPEND CMAKE_FIND_ROOT_PATH ${DUMOL_WINDOWS_QT})
list(APPEND CMAKE_PREFIX_PATH ${DUMOL_WINDOWS_QT})
set(QT_HOST_PATH /usr CACHE PATH "The Qt whose tools the Windows build runs")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")

# Each Windows program carries its icon (app/dumol.ico, made from app/dumol.svg
# by tools/windows/make-icon.sh), its version and a manifest, as resources
# compiled from cmake/windows_resource.rc.in. The template's texts are UTF-8.
enable_language(RC)
string(APPEND CMAKE_RC_FLAGS " -c 65001")
function(dumol_windows_resource target description)
  set(name ${target})
  set(icon ${PROJECT_SOURCE_DIR}/app/dumol.ico)
  set(manifest ${PROJECT_SOURCE_DIR}/cmake/windows.manifest)
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_resource.rc.in ${resource} @ONLY)
  # windres reads the icon and the manifest; CMake does not see that.
  set_source_files_properties(${resource} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  target_sources(${target} PRIVATE ${resource})
endfunction()

# Qt's own Japanese texts (qt6-translations-l10n of the host, the same Qt
# version), which the Windows window carries inside.
set(DUMOL_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Where qtbase_ja.qm is found")

# In the zip the programs lie at the top of its folder, beside README.txt.
set(CMAKE_INSTALL_BINDIR .)
