# Dolphin's thumbnail plugin, built as a project of its own (plugins/VignetteKDE/CMakeLists.txt) when
# extra-cmake-modules and libkf5kio-dev are installed. Sets PASSEREL_VIGNETTES_KDE to its folder under the
# prefix, or leaves it empty.
set(PASSEREL_VIGNETTES_KDE "")
find_package(ECM 5.92 QUIET NO_MODULE)
find_path(configuration_kio KF5KIOConfig.cmake PATH_SUFFIXES lib/${CMAKE_LIBRARY_ARCHITECTURE}/cmake/KF5KIO)
find_program(qmake_qt5 NAMES qmake qmake-qt5 PATHS /usr/lib/qt5/bin NO_DEFAULT_PATH)
if(NOT ECM_FOUND OR NOT configuration_kio OR NOT qmake_qt5)
    message(STATUS "Module de vignettes de Dolphin non construit : extra-cmake-modules et libkf5kio-dev manquent")
    return()
endif()

# Where Qt 5 looks for plugins, relative to its prefix: lib/x86_64-linux-gnu/qt5/plugins on Debian.
execute_process(COMMAND ${qmake_qt5} -query QT_INSTALL_PREFIX OUTPUT_VARIABLE prefixe_qt5
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${qmake_qt5} -query QT_INSTALL_PLUGINS OUTPUT_VARIABLE modules_qt5
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(RELATIVE_PATH modules_qt5 ${prefixe_qt5} ${modules_qt5})
set(PASSEREL_VIGNETTES_KDE ${modules_qt5}/kf5/thumbcreator)

# The same compiler, options and definitions as every other target: hardening, warnings, sanitizers.
get_directory_property(options COMPILE_OPTIONS)
get_directory_property(definitions COMPILE_DEFINITIONS)
get_directory_property(liaison LINK_OPTIONS)
list(TRANSFORM definitions PREPEND -D)
list(JOIN options " " options)
list(JOIN definitions " " definitions)
list(JOIN liaison " " liaison)
include(ExternalProject)
set(construction_kde ${CMAKE_BINARY_DIR}/vignette-kde)
ExternalProject_Add(vignette-kde
    SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}
    BINARY_DIR ${construction_kde}
    CMAKE_ARGS -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
        "-DCMAKE_CXX_FLAGS=${options} ${definitions}" "-DCMAKE_MODULE_LINKER_FLAGS=${liaison}"
        "-DCMAKE_EXE_LINKER_FLAGS=${liaison}" -DPASSEREL_VIGNETTES_KDE=${PASSEREL_VIGNETTES_KDE}
        -DPASSEREL_PROGRAMMES=${CMAKE_INSTALL_BINDIR} -DPASSEREL_ARBRE=${CMAKE_BINARY_DIR}
        -DPASSEREL_ESSAIS=${PROJECT_SOURCE_DIR}/tests/vignettes/kde
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
set(PASSEREL_ESSAI_KDE ${construction_kde}/essais/test_vignette_kde)
# Its installation writes nothing into the build folder either (packaging/CMakeLists.txt).
file(MAKE_DIRECTORY ${construction_kde})
file(CREATE_LINK /dev/null ${construction_kde}/install_manifest.txt SYMBOLIC)
# Installed with the rest, in the package passerel-kde; stripped when the rest is.
# The prefix "/" reaches install scripts as an empty one.
install(CODE "
    set(depouiller)
    if(CMAKE_INSTALL_DO_STRIP)
        set(depouiller --strip)
    endif()
    set(prefixe \"\${CMAKE_INSTALL_PREFIX}\")
    if(prefixe STREQUAL \"\")
        set(prefixe /)
    endif()
    execute_process(COMMAND \"${CMAKE_COMMAND}\" --install \"${construction_kde}\" --prefix \"\${prefixe}\"
                    \${depouiller} COMMAND_ERROR_IS_FATAL ANY)"
    COMPONENT kde)
