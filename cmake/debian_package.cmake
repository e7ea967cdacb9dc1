# The Debian package (scripts/package.sh, or cpack -G DEB in a build tree): the two
# programs stripped, jotter-popup, the tmux plugin and the manual pages, under /usr,
# named jotter_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jotter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Debian wants a name and an e-mail address here; whoever publishes the package sets theirs.
set(QV_PACKAGE_MAINTAINER "jotter maintainers <jotter-maintainers@localhost>"
    CACHE STRING "The Maintainer field of the Debian package: a name and <e-mail address>")
set(CPACK_PACKAGE_CONTACT "${QV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "pop-up note editor and month calendar for an 80 x 25 text screen")
set(CPACK_PACKAGE_DESCRIPTION
    "jotter edits one notes file in a framed window over the terminal's screen, and
calendar shows a month with today marked. Both run in a Linux terminal over a small
emulated PC; jotter-popup and the tmux plugin open them in a tmux pop-up over the
active pane.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS tmux)
# The libraries the programs load, as the packaging tools work them out where they are
# installed, else the two they need today.
find_program(QV_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QV_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libtinfo6")
endif()
# Debian's manual pages are compressed (cmake --install elsewhere keeps them plain).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/compress_manual_pages.cmake)
include(CPack)
