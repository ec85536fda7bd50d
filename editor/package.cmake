# A Debian package of what editor/install.cmake installs: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qingshilu-editor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "qingshilu-editor maintainers <maintainers@users.noreply.c-seed-39893043.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the generals in 青石录's scenario file SINARIO.DAT")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Lists the 127 generals of each of the four scenarios in SINARIO.DAT with their\n"
  "six attributes and writes one general's values back into the file in place.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries it links (dpkg-shlibdeps), then what it loads at run time: the CJK fonts
# and Qt's translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, xfonts-wqy, qt6-translations-l10n")

include(CPack)
