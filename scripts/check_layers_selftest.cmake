# The layers check run on small trees made in a temporary folder: each tree holds one kind of
# fault and must fail with its file named; a clean tree, which uses every allowed kind of
# include and an allowed edge, must pass.
# Run as: cmake -DCHECK=<check_layers.cmake> -DWORK=<folder> -DWIDGET_DIRS=dir|dir -P check_layers_selftest.cmake
if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "CHECK and WORK must be set")
endif()

set(failed 0)

# A tree under WORK/name from pairs "path|contents" (contents: the include lines, ";"-free).
function(make_tree name)
  file(REMOVE_RECURSE ${WORK}/${name})
  foreach(d base compute runs plot link app ui)
    file(MAKE_DIRECTORY ${WORK}/${name}/src/${d})
  endforeach()
  foreach(pair ${ARGN})
    string(FIND "${pair}" "|" bar)
    string(SUBSTRING "${pair}" 0 ${bar} path)
    math(EXPR from "${bar} + 1")
    string(SUBSTRING "${pair}" ${from} -1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE ${WORK}/${name}/${path} "${text}\n")
  endforeach()
endfunction()

# Runs the check on tree name; expect is "pass" or "fail", and a failure must name what.
function(run_check name expect what)
  set(pending)
  if(EXISTS ${WORK}/${name}/pending.txt)
    set(pending -DPENDING=${WORK}/${name}/pending.txt)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${WORK}/${name}/src "-DWIDGET_DIRS=${WIDGET_DIRS}" ${pending}
                          -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expect STREQUAL "pass" AND NOT rc EQUAL 0)
    message("FAIL ${name}: the check refused a clean tree:\n${out}")
    math(EXPR n "${failed} + 1")
    set(failed ${n} PARENT_SCOPE)
  elseif(expect STREQUAL "fail" AND rc EQUAL 0)
    message("FAIL ${name}: the check let it pass:\n${out}")
    math(EXPR n "${failed} + 1")
    set(failed ${n} PARENT_SCOPE)
  elseif(expect STREQUAL "fail" AND NOT out MATCHES "${what}")
    message("FAIL ${name}: the check failed without naming ${what}:\n${out}")
    math(EXPR n "${failed} + 1")
    set(failed ${n} PARENT_SCOPE)
  else()
    message("ok   ${name}")
  endif()
endfunction()

# Headers every tree has, so that includes between folders resolve to real files.
set(common
  "src/base/entorno.h|#pragma once\n#include <QString>"
  "src/compute/piso_calculo.h|#include \"base/entorno.h\""
  "src/runs/piso_ensayos.h|#include \"compute/piso_calculo.h\""
  "src/plot/piso_graficos.h|#include \"runs/piso_ensayos.h\""
  "src/link/piso_enlace.h|#include \"plot/piso_graficos.h\""
  "src/app/core.h|#include \"link/piso_enlace.h\""
  "src/ui/frm_main.h|#include \"app/core.h\"\n#include <QWidget>\n#include <QPrinter>\n#include <QtWidgets/QDialog>")

# A tree where every include points down or sideways, one upward edge is allowed by the list,
# relative includes stay in or below their folder, and ui takes widget headers.
make_tree(clean ${common}
  "src/compute/proceso.h|#include \"piso_calculo.h\"\n#include \"../base/entorno.h\"\n#include <QImage>"
  "src/plot/plot.cpp|#include \"plot/piso_graficos.h\"\n#include \"./piso_graficos.h\"\n#include <QPainter>"
  "src/link/serial_link.cpp|#include \"app/core.h\"\n#include \"link/piso_enlace.h\"\n#include \"no_such_generated.h\""
  "src/app/core.cpp|#include \"app/core.h\"\n#include \"../link/piso_enlace.h\""
  "src/ui/main.cpp|#include \"ui/frm_main.h\"\n#include \"app/core.h\"\n#include <QApplication>"
  "pending.txt|# allowed for now\nlink/serial_link.cpp -> app/core.h: takes the whole core object")
run_check(clean pass "")

make_tree(upward ${common} "src/compute/proceso.cpp|#include \"runs/piso_ensayos.h\"")
run_check(upward fail "src/compute/proceso.cpp: includes runs")

make_tree(ui_from_core ${common} "src/plot/plot.cpp|#include \"ui/frm_main.h\"")
run_check(ui_from_core fail "src/plot/plot.cpp: includes ui")

make_tree(app_from_subsystem ${common} "src/link/serial_link.cpp|#include \"app/core.h\"")
run_check(app_from_subsystem fail "src/link/serial_link.cpp: includes app")

make_tree(bare_widget ${common} "src/app/core.cpp|#include <QWidget>")
run_check(bare_widget fail "src/app/core.cpp: includes a widget or printer header")

make_tree(module_widget ${common} "src/base/colours.cpp|#include <QtWidgets/QColorDialog>")
run_check(module_widget fail "src/base/colours.cpp: includes a widget or printer header")

make_tree(printer ${common} "src/plot/report.cpp|#include <QPrinter>")
run_check(printer fail "src/plot/report.cpp: includes a widget or printer header")

make_tree(relative_ui ${common} "src/app/core.cpp|#include \"../ui/frm_main.h\"")
run_check(relative_ui fail "src/app/core.cpp: includes ui")

make_tree(relative_missing ${common} "src/runs/test_file.cpp|#include \"../plot/gone.h\"")
run_check(relative_missing fail "src/runs/test_file.cpp: includes plot")

make_tree(stale_pending ${common}
  "src/link/serial_link.cpp|#include \"link/piso_enlace.h\""
  "pending.txt|link/serial_link.cpp -> app/core.h: takes the whole core object")
run_check(stale_pending fail "link/serial_link.cpp -> app/core.h no longer occurs")

make_tree(empty_pending ${common} "pending.txt|# nothing left")
run_check(empty_pending fail "delete the file")

file(REMOVE_RECURSE ${WORK})
if(failed GREATER 0)
  message(FATAL_ERROR "layers_selftest: ${failed} tree(s) judged wrong")
endif()
message("layers_selftest: every tree judged as it should be")
