# Fails when a file of a lower layer includes a header of a layer above it.
#   LAYER base (the default): a header of the UI (theme, widgets, screens, router, shell,
#     providers, extensions, the app's assembly) or of Qt's widget modules.
#   LAYER widgets: a header of the screens, the router, the shell or the app's assembly; a widget
#     is told what to do by whoever builds it.
#   LAYER core: a header of what stands on the foundations (models, repositories, services, the
#     session, the games' rules, the platform layer, settings, enums) or of the UI.
#   LAYER states: the areas' states, which show nothing: a header of the design system, the
#     widgets, the router, the shell, the providers, the extensions, the app's assembly (its
#     services among them: a state takes the single services it uses) or Qt's widget modules, or
#     a QWidget at all.
# Usage: cmake -DLIST=<file with one source path a line> [-DLAYER=widgets|core|states] -P check_base_layer.cmake
file(STRINGS "${LIST}" files)
if(LAYER STREQUAL "core")
  set(above "#[ \t]*include[ \t]*[<\"]((models|repo|services|session|game|platform|settings|enums|theme|widgets|ui|router|shell|providers|extensions)/|(app|app_router|app_services|main)\\.h\")")
  set(what "core includes headers of what stands on it")
elseif(LAYER STREQUAL "states")
  set(above "(#[ \t]*include[ \t]*[<\"]((theme|widgets|router|shell|providers|extensions)/|(app|app_router|app_services|main)\\.h\"|Qt(Widgets|SvgWidgets|MultimediaWidgets)/)|(^|[^A-Za-z_])QWidget([^A-Za-z_]|$))")
  set(what "A state includes a header of the UI or names a widget")
elseif(LAYER STREQUAL "widgets")
  set(above "#[ \t]*include[ \t]*[<\"]((ui|router|shell|providers|extensions)/|(app|app_router|app_services|main)\\.h\")")
  set(what "The widgets include headers of the screens, router, shell or app")
else()
  set(above "#[ \t]*include[ \t]*[<\"]((theme|widgets|ui|router|shell|providers|extensions)/|(app|app_router|app_services|main)\\.h\"|Qt(Widgets|SvgWidgets|MultimediaWidgets)/)")
  set(what "The base layer includes UI headers")
endif()
set(failures "")
foreach(file ${files})
  file(STRINGS "${file}" lines REGEX "${above}")
  foreach(line ${lines})
    string(APPEND failures "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "${what}:${failures}")
endif()
