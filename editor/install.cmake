# What a desktop user's menu needs: the program, its desktop entry and its icon.
include(GNUInstallDirs)
install(TARGETS qingshilu-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES qingshilu-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/mainicon.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
  RENAME qingshilu-editor.png)
