# make package: one Debian package of everything installed, its library dependencies worked out by
# dpkg-shlibdeps from the binaries themselves.
set(CPACK_GENERATOR DEB)
# Packaging never builds: make package builds first, and test_paquet must not rebuild the tree while
# other tests run from it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME passerel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "L'équipe Passerel <passerel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convertit les menus QMB en projets KEL")
set(CPACK_PACKAGE_DESCRIPTION "Passerel transforme un menu fait avec un autre créateur de menus, enregistré
dans un fichier .qmb, en projet pour le créateur de menus KEL. La fenêtre
Passerel ouvre le résultat dans KEL ; la commande qmb2kel convertit depuis un
terminal.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the X11 window plugin. libjpeg62-turbo, which the
# engine links to decode the state pictures, is found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# What makes the file manager know .qmb files and offer Passerel for them, the Wayland window plugin, and
# Qt's French words for the buttons and dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-wayland, qt6-translations-l10n")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SansLdconfig.cmake)
include(CPack)
