# Install rules: the program, its data (the title file), the manual page, the desktop entry with
# the file types it opens (a shared-mime-info package), and the icons, which make_icon draws at
# build time. The installed program finds its data in PREFIX/share/vgapal beside its bin folder,
# wherever PREFIX is. `make install` (tools/install.sh) strips the program and lists what it
# installed for `make uninstall`.
set(VGAPAL_ICON_SIZES 64 256)
set(VGAPAL_ICON_FILES "")
if(TARGET make_icon)
    foreach(size ${VGAPAL_ICON_SIZES})
        set(icon ${CMAKE_BINARY_DIR}/icons/${size}x${size}/vgapal.png)
        add_custom_command(OUTPUT ${icon}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
            COMMAND make_icon ${size} ${icon}
            DEPENDS make_icon)
        list(APPEND VGAPAL_ICON_FILES ${icon})
        install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(icons ALL DEPENDS ${VGAPAL_ICON_FILES})
endif()

install(TARGETS vgapal RUNTIME DESTINATION bin)
install(TARGETS vgapal_window LIBRARY DESTINATION lib/vgapal)
install(FILES ${CMAKE_BINARY_DIR}/plumek.qz DESTINATION share/vgapal)
install(FILES ${CMAKE_BINARY_DIR}/vgapal.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/docs/vgapal.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/docs/vgapal-mime.xml DESTINATION share/mime/packages
    RENAME vgapal.xml)
