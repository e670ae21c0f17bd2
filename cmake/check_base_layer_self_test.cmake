# Shows that the layer check fails what it must: a state that includes a widget, one that names a
# QWidget, one that takes the window's services; and passes a state that stands on the base alone.
# Usage: cmake -P check_base_layer_self_test.cmake
set(dir ${CMAKE_CURRENT_LIST_DIR}/../build/layer_self_test)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
function(expect name layer should_fail text)
  file(WRITE ${dir}/${name}.cpp "${text}")
  file(WRITE ${dir}/${name}.txt "${dir}/${name}.cpp\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${dir}/${name}.txt -DLAYER=${layer}
                          -P ${CMAKE_CURRENT_LIST_DIR}/check_base_layer.cmake
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(should_fail AND result EQUAL 0)
    message(FATAL_ERROR "The ${layer} check passed ${name}, which it must fail")
  elseif(NOT should_fail AND NOT result EQUAL 0)
    message(FATAL_ERROR "The ${layer} check failed ${name}, which it must pass")
  endif()
endfunction()
expect(state_with_widget states TRUE "#include \"ui/x/x_state.h\"\n#include \"widgets/text_label.h\"\n")
expect(state_with_window states TRUE "#include <QPointer>\nvoid buy(QPointer<QWidget> window);\n")
expect(state_with_services states TRUE "#include \"app_services.h\"\n")
expect(state_with_qt_widgets states TRUE "#include <QtWidgets/QLabel>\n")
expect(state_on_the_base states FALSE
       "#include \"core/api/action.h\"\n#include \"session/api_client_factory.h\"\n#include \"ui/payment.h\"\n// QWidgets? none\n")
expect(base_with_widget base TRUE "#include \"widgets/text_label.h\"\n")
file(REMOVE_RECURSE ${dir})
message(STATUS "The layer checks fail what they must")
