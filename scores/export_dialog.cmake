# The deal's print and HTML export dialogs (included by this folder's
# CMakeLists.txt):
#   print_dialog        TPrintDlg: form of the hands, sections, printing one deal sheet
#   html_export_dialog  THtmlExportDlg: hand style, tables, the page and its pictures
add_library(zb_export_dialogs STATIC ${CMAKE_CURRENT_LIST_DIR}/print_dialog.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/html_export_dialog.cpp)
target_link_libraries(zb_export_dialogs PUBLIC zb_app zb_table zb_platform zb_files zb_core)
