# What `cmake --install` lays out (prefix and DESTDIR honoured): the program, its user guide in
# the data folder (where an installed copy looks for it), the desktop entry, the icon theme's
# application icons and the AppStream metainfo.
include(GNUInstallDirs)

set(FERROVANE_APP_ID com.talvenor.Ferrovane)

install(TARGETS ferrovane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/help/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ferrovane/Components/Help)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/${FERROVANE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The homepage is the service address, with one slash after it as the program joins its paths.
string(REGEX REPLACE "/+$" "" FERROVANE_SERVICE_HOME "${FERROVANE_SERVICE_URL}")
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/${FERROVANE_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${FERROVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${FERROVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
