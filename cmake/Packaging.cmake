# What an installed Quorlin holds besides the programs (manual pages, AppStream metainfo, the
# package's documents), and the Debian package that `cpack -G DEB` makes of `cmake --install`.
# scripts/check-release.sh builds the package and runs lintian on it.
include(GNUInstallDirs)

set(QUORLIN_PACKAGE_MAINTAINER "Tavicor-ORX <quorlin@tavicor-orx.example>" CACHE STRING
    "Maintainer field of the Debian package")

# Manual pages and the Debian changelog go in compressed the way Debian wants them: gzip -9 -n,
# with no name or time stamp in the header, so that the same sources give the same bytes.
function(quorlin_gzip_file source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9 -n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
endfunction()

set(_quorlin_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${_quorlin_doc_dir})
set(_quorlin_compressed)
set(_quorlin_man_pages quorlin-cli)
if(QUORLIN_BUILD_GUI)
    list(APPEND _quorlin_man_pages quorlin)
endif()
foreach(page IN LISTS _quorlin_man_pages)
    quorlin_gzip_file(${PROJECT_SOURCE_DIR}/resources/man/${page}.1 ${_quorlin_doc_dir}/${page}.1.gz)
    list(APPEND _quorlin_compressed ${_quorlin_doc_dir}/${page}.1.gz)
    install(FILES ${_quorlin_doc_dir}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The package is its own upstream, so Debian reads its changelog from changelog.gz: one entry
# per version of CHANGELOG.md that points at the operator's account of it, CHANGELOG.md itself.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md _quorlin_versions REGEX "^## \\[[0-9.]+\\] - [0-9-]+$")
set(_quorlin_debian_changelog "")
foreach(line IN LISTS _quorlin_versions)
    string(REGEX REPLACE "^## \\[([0-9.]+)\\] - ([0-9-]+)$" "\\1;\\2" _entry "${line}")
    list(GET _entry 0 _version)
    list(GET _entry 1 _date)
    execute_process(COMMAND date -u -R -d "${_date} 12:00" OUTPUT_VARIABLE _rfc_date
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND _quorlin_debian_changelog
        "quorlin (${_version}) stable; urgency=medium\n\n"
        "  * Quorlin ${_version}: what it brings is told in\n"
        "    /usr/share/doc/quorlin/CHANGELOG.md.gz.\n\n"
        " -- ${QUORLIN_PACKAGE_MAINTAINER}  ${_rfc_date}\n\n")
endforeach()
string(STRIP "${_quorlin_debian_changelog}" _quorlin_debian_changelog)
file(CONFIGURE OUTPUT ${_quorlin_doc_dir}/changelog CONTENT "${_quorlin_debian_changelog}\n" @ONLY)
quorlin_gzip_file(${_quorlin_doc_dir}/changelog ${_quorlin_doc_dir}/changelog.gz)
quorlin_gzip_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${_quorlin_doc_dir}/CHANGELOG.md.gz)
list(APPEND _quorlin_compressed ${_quorlin_doc_dir}/changelog.gz ${_quorlin_doc_dir}/CHANGELOG.md.gz)
add_custom_target(quorlin_package_documents ALL DEPENDS ${_quorlin_compressed})
install(FILES ${_quorlin_doc_dir}/changelog.gz ${_quorlin_doc_dir}/CHANGELOG.md.gz
              ${PROJECT_SOURCE_DIR}/resources/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorlin)
if(QUORLIN_BUILD_GUI)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/com.tavicor_orx.quorlin.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlin)
set(CPACK_PACKAGE_VENDOR "${QUORLIN_COMPANY}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily ad schedules for a local ad insertion system")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorlin writes the daily SCTE 118-3 XML ad schedules of a local ad
insertion system, one file per broadcast day, each with an MD5 companion
file, filling every ad break in rotation from an ordered ad list within a
spot budget. It also writes the MD5 companions of media files and checks
the FTP root of the ad insertion system.

The package holds the desktop program quorlin and the command-line program
quorlin-cli, which runs the same jobs from scripts and timers.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORLIN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Times in the schedules follow the zone rules of the machine.
set(CPACK_DEBIAN_PACKAGE_DEPENDS tzdata)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
