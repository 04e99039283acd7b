# What `cmake --install` puts where, and the Debian package that CPack makes of it (tools/build/package.sh).
#
# The layout below the prefix is the build folder's own: bin/ for the programs, lib/lumetras/ for the private libraries
# and the plug-ins, share/lumetras/ for the installation folder. The programs find all three from their own place, so
# the same tree runs from any prefix.

set(programs lumetras-table lumetras-platform lumetras-service)

# The libraries that the programs and the table's loadable module link, through any depth, and the plug-ins that the
# runtime loads by name. A library that only tests and fixtures link is not shipped.
get_property(ours GLOBAL PROPERTY LUMETRAS_LIBRARIES)
set(libraries "")
set(pending ${programs} periodic_table_module entry)
while(pending)
    list(POP_FRONT pending target)
    get_target_property(linked ${target} LINK_LIBRARIES)
    foreach(library IN LISTS linked)
        if(library IN_LIST ours AND NOT library IN_LIST libraries)
            list(APPEND libraries ${library})
            list(APPEND pending ${library})
        endif()
    endforeach()
endwhile()
list(APPEND libraries media_plugin web_plugin)

set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib/lumetras")
set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${programs} RUNTIME DESTINATION bin)
install(TARGETS ${libraries} LIBRARY DESTINATION lib/lumetras)
install(DIRECTORY ${PROJECT_BINARY_DIR}/share/lumetras DESTINATION share)

set(desktop ${PROJECT_SOURCE_DIR}/assets/desktop)
install(FILES ${desktop}/lumetras-table.desktop ${desktop}/lumetras-platform.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/periodic_table/app-icon.svg
    DESTINATION share/icons/hicolor/scalable/apps RENAME lumetras-table.svg)
install(FILES ${PROJECT_SOURCE_DIR}/assets/images/shell/lumetras-icon.svg
    DESTINATION share/icons/hicolor/scalable/apps RENAME lumetras.svg)
install(FILES ${PROJECT_SOURCE_DIR}/NOTICES.md DESTINATION share/doc/lumetras)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumetras)
set(CPACK_PACKAGE_VENDOR Lumetras)
set(CPACK_PACKAGE_CONTACT "Lumetras developers <developers@lumetras.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive 3D periodic table for classrooms")
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The periodic table (lumetras-table) shows every element as a cube that opens"
    "to its data and to a model of its atom. The education shell (lumetras-platform)"
    "runs lessons and modules from a school's service, and lumetras-service is such"
    "a service on this computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: software OpenGL for classroom machines without a working driver, Qt's window system
# plug-ins, the web engine's helper process that the text panels run in, the programs that speak, encode MP3 and open
# links, and the words of the file dialogs in the other languages.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, qt6-qpa-plugins, libqt6webenginecore6-bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "espeak-ng, lame, xdg-utils, qt6-translations-l10n")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
