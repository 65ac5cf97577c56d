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

# Each test under wine runs twice, so that what Windows does with the ANSI
# code page is tested as dumol's users meet it. As NAME under wine's default
# locale: en-US, ANSI code page 1252 (wine takes its locales from LC_CTYPE
# and LC_MESSAGES). As NAME_ja under a Japanese one: ja-JP, code page 932,
# from glibc's ja_JP.UTF-8 locale, which is generated into the build tree
# (LOCPATH) so that no system locale needs to be installed; its UTF-8 is what
# lets wine write Japanese file names on disk. LANG=ja_JP.UTF-8 in both gives
# Qt's locale (which Qt for Windows reads from LANG) and so the stamp's form.
# DUMOL_ANSI_CODE_PAGE names the code page the run is meant to have, which
# each program checks (tools/windows/ansi_code_page.h).
set(dumol_locales ${CMAKE_BINARY_DIR}/locale)
add_custom_command(OUTPUT ${dumol_locales}/ja_JP.UTF-8/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dumol_locales}
  COMMAND localedef -i ja_JP -f UTF-8 --no-archive ${dumol_locales}/ja_JP.UTF-8
  COMMENT "Generating glibc's ja_JP.UTF-8 locale for the tests under wine")
add_custom_target(dumol_japanese_locale ALL DEPENDS ${dumol_locales}/ja_JP.UTF-8/LC_CTYPE)
function(dumol_add_wine_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  add_test(NAME ${name}_ja COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "LC_ALL=;LANG=ja_JP.UTF-8;LC_CTYPE=C.UTF-8;LC_MESSAGES=C.UTF-8;DUMOL_ANSI_CODE_PAGE=1252")
  set_tests_properties(${name}_ja PROPERTIES ENVIRONMENT
    "LC_ALL=;LANG=ja_JP.UTF-8;LC_CTYPE=;LC_MESSAGES=;LOCPATH=${dumol_locales};DUMOL_ANSI_CODE_PAGE=932")
endfunction()

# In the zip the programs lie at the top of its folder, beside README.txt.
set(CMAKE_INSTALL_BINDIR .)
