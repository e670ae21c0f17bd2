# Fails when a file of the base layer includes a header of the UI (theme, widgets, screens, router,
# shell, providers, extensions, the app's assembly) or of Qt's widget modules.
# Usage: cmake -DLIST=<file with one source path a line> -P check_base_layer.cmake
file(STRINGS "${LIST}" files)
set(ui_header "#[ \t]*include[ \t]*[<\"]((theme|widgets|ui|router|shell|providers|extensions)/|(app|app_router|app_services|main)\\.h\"|Qt(Widgets|SvgWidgets|MultimediaWidgets)/)")
set(failures "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "${ui_header}")
  foreach(line ${lines})
    string(APPEND failures "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "The base layer includes UI headers:${failures}")
endif()
