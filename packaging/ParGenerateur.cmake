# Read by CPack for each generator (CPACK_PROJECT_CONFIG_FILE).
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SansLdconfig.cmake)
    # Each package's description starts with its own synopsis, before which CPack would put the project's.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
elseif(CPACK_GENERATOR STREQUAL "TGZ")
    # One tree, bin/, lib/, libexec/, share/ under passerel-VERSION-Linux/, that works wherever it is
    # unpacked: staged as every package is (DESTDIR), so that the installation in place's steps stay out.
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_INSTALL_PREFIX /)
endif()
