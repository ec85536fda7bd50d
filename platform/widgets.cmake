# The Qt 6 widgets layer.
add_library(platform STATIC
  Application.cpp Application.h
  Button.cpp Button.h
  Label.h
  Edit.cpp Edit.h
  ComboBox.cpp ComboBox.h
  StringGrid.cpp StringGrid.h
  OpenDialog.cpp OpenDialog.h
  Fonts.cpp Fonts.h
  Translations.cpp Translations.h)
set_target_properties(platform PROPERTIES AUTOMOC ON)
target_include_directories(platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform PUBLIC Qt6::Widgets platform_core)
