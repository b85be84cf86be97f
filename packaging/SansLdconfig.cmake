# Run by CPack once the package is built. CPack gives every package with a library under /usr/lib/* a
# postinst and a postrm that run ldconfig; ours are private to /usr/lib/passerel, which ldconfig never
# reads, so the package goes without maintainer scripts, as it would had CPack not written these two.
foreach(paquet IN LISTS CPACK_PACKAGE_FILES)
    set(depli ${CPACK_TOPLEVEL_DIRECTORY}/sans-ldconfig)
    file(REMOVE_RECURSE ${depli})
    execute_process(COMMAND dpkg-deb -R ${paquet} ${depli} COMMAND_ERROR_IS_FATAL ANY)
    foreach(script postinst postrm)
        set(chemin ${depli}/DEBIAN/${script})
        if(EXISTS ${chemin})
            file(STRINGS ${chemin} commandes REGEX "^[^#]" )
            list(FILTER commandes EXCLUDE REGEX "^(set -e|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|[ \t]*ldconfig|fi)$")
            if(commandes)
                message(FATAL_ERROR "${script} fait autre chose qu'appeler ldconfig : ${commandes}")
            endif()
            file(REMOVE ${chemin})
        endif()
    endforeach()
    execute_process(COMMAND dpkg-deb --root-owner-group -Zxz -b ${depli} ${paquet} OUTPUT_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${depli})
endforeach()
