# The main window, the grid sorting and the field rules, then the program.
add_library(editor_window STATIC
  Main.ui Main.h Main.cpp
  GridSort.h GridSort.cpp
  AttributeFields.cpp
  editor.qrc)
set_target_properties(editor_window PROPERTIES AUTOUIC ON AUTOMOC ON AUTORCC ON)
target_include_directories(editor_window PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(editor_window PUBLIC scenario platform Qt6::Widgets)

add_executable(qingshilu-editor main.cpp)
target_link_libraries(qingshilu-editor PRIVATE editor_window)
set_target_properties(qingshilu-editor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
