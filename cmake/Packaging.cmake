# The Debian package (scripts/package runs cpack): build/release/package/triviora_<version>_<arch>.deb,
# with everything `cmake --install` puts under /usr. The libraries it needs
# are found by dpkg-shlibdeps; the fonts and the service user's tools are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME triviora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Triviora)
set(CPACK_PACKAGE_CONTACT "Triviora developers <dev@triviora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "online multiplayer quiz game")
# The first line of the package's description is the summary; CPack indents these lines under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Triviora is a quiz game for many players: log in, create a character,
meet in a lobby and play true/false OX rooms. The package holds the desktop
program triviora, the game server triviora-server (with a systemd unit, not
enabled) and the native library an Android host loads.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser, fonts-liberation2, fonts-nanum")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-color-emoji, fonts-symbola, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
  ${PROJECT_SOURCE_DIR}/packaging/debian/prerm
  ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Everything the install rules copy; scripts/package builds this target, and
# `cmake --install` (and cpack) then build nothing themselves, not even the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(triviora_install_parts)
add_dependencies(triviora_install_parts
  triviora triviora-server triviora_jni triviora_assets triviora_server_content triviora_desktop_files)
