# The user guide as one HTML file that opens without a network: docs/user-guide.md converted by
# pandoc (GitHub's Markdown, so that the guide's own links find their headings), its screenshots
# embedded. It is made beside the desktop program, where the program's Help finds it in the build
# tree as in an installation; the Debian package installs it under /usr/share/doc/quorlin, the
# Windows packages beside the programs.
find_program(QUORLIN_PANDOC pandoc)
if(NOT QUORLIN_PANDOC)
    message(FATAL_ERROR "pandoc makes the user guide: install it (scripts/install-deps.sh does)")
endif()
if(QUORLIN_BUILD_GUI)
    set(QUORLIN_USER_GUIDE ${CMAKE_BINARY_DIR}/src/ui/user-guide.html)
else()
    set(QUORLIN_USER_GUIDE ${CMAKE_BINARY_DIR}/docs/user-guide.html)
endif()
file(GLOB _quorlin_screenshots CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/screenshots/*.png)
get_filename_component(_quorlin_user_guide_dir ${QUORLIN_USER_GUIDE} DIRECTORY)
add_custom_command(OUTPUT ${QUORLIN_USER_GUIDE}
    # Without the desktop program no other target makes the folder that pandoc writes into.
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_quorlin_user_guide_dir}
    COMMAND ${QUORLIN_PANDOC} --from gfm --to html5 --standalone --self-contained
            --metadata pagetitle=Quorlin\ user\ guide
            --lua-filter ${PROJECT_SOURCE_DIR}/docs/user-guide.lua
            --resource-path ${PROJECT_SOURCE_DIR}/docs
            --output ${QUORLIN_USER_GUIDE} ${PROJECT_SOURCE_DIR}/docs/user-guide.md
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/user-guide.md ${PROJECT_SOURCE_DIR}/docs/user-guide.lua
            ${_quorlin_screenshots}
    COMMENT "Making the user guide (HTML)"
    VERBATIM)
add_custom_target(quorlin_user_guide ALL DEPENDS ${QUORLIN_USER_GUIDE})
if(UNIX AND NOT APPLE)
    include(GNUInstallDirs)
    install(FILES ${QUORLIN_USER_GUIDE} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorlin)
endif()
