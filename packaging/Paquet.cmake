# make package: the Debian packages of everything installed, their library dependencies worked out by
# dpkg-shlibdeps from the binaries themselves: passerel, and passerel-kde when Dolphin's plugin is built.
# cpack -G TGZ makes a tarball of the same tree that works wherever it is unpacked; cpack -G RPM the same
# packages as RPM. What differs by generator is in ParGenerateur.cmake.
set(CPACK_GENERATOR DEB)
# Packaging never builds: make package builds first, and test_paquet must not rebuild the tree while
# other tests run from it.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_PACKAGE_NAME passerel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "L'équipe Passerel <passerel@example.org>")
set(CPACK_PACKAGE_VENDOR "L'équipe Passerel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convertit les menus QMB en projets KEL")
set(CPACK_PACKAGE_DESCRIPTION "Passerel transforme un menu fait avec un autre créateur de menus, enregistré
dans un fichier .qmb, en projet pour le créateur de menus KEL. La fenêtre
Passerel ouvre le résultat dans KEL ; la commande qmb2kel convertit depuis un
terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/ParGenerateur.cmake)

# One package by component.
set(CPACK_COMPONENTS_ALL passerel)
set(CPACK_COMPONENT_PASSEREL_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${CPACK_PACKAGE_DESCRIPTION}")
set(resume_kde "vignettes des menus QMB dans Dolphin")
set(description_kde "Module de KDE qui montre dans Dolphin, et partout où KIO dessine des
vignettes, l'image des menus .qmb, dessinée par la commande qmb2kel du
paquet passerel.")
if(PASSEREL_VIGNETTES_KDE)
    list(APPEND CPACK_COMPONENTS_ALL kde)
    set(CPACK_COMPONENT_KDE_DESCRIPTION "${resume_kde}\n${description_kde}")
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PASSEREL_PACKAGE_NAME passerel)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the X11 window plugin. libjpeg62-turbo, which the
# engine links to decode the state pictures, is found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PASSEREL_PACKAGE_DEPENDS "qt6-qpa-plugins")
# What makes the file manager know .qmb files and offer Passerel for them, the Wayland window plugin, and
# Qt's French words for the buttons and dialogs.
set(CPACK_DEBIAN_PASSEREL_PACKAGE_RECOMMENDS
    "shared-mime-info, desktop-file-utils, hicolor-icon-theme, qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_KDE_PACKAGE_NAME passerel-kde)
set(CPACK_DEBIAN_KDE_PACKAGE_DEPENDS "passerel (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_KDE_PACKAGE_ENHANCES "kio-extras")
set(CPACK_DEBIAN_KDE_PACKAGE_SECTION kde)

set(CPACK_RPM_COMPONENT_INSTALL ON)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-proprietary")
set(CPACK_RPM_PACKAGE_GROUP "Applications/Multimedia")
set(CPACK_RPM_PASSEREL_PACKAGE_NAME passerel)
set(CPACK_RPM_PASSEREL_PACKAGE_SUMMARY ${CPACK_PACKAGE_DESCRIPTION_SUMMARY})
set(CPACK_RPM_PASSEREL_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RPM_KDE_PACKAGE_NAME passerel-kde)
set(CPACK_RPM_KDE_PACKAGE_SUMMARY ${resume_kde})
set(CPACK_RPM_KDE_PACKAGE_DESCRIPTION ${description_kde})
set(CPACK_RPM_KDE_PACKAGE_REQUIRES "passerel = ${PROJECT_VERSION}")
# No build-id links: they would be claimed by every package built from these sources.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define _build_id_links none")
include(CPack)
