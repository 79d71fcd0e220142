# Fails when an include of src/ points up the order of the house:
#   base 0, compute 1, runs 2, plot 3, link 4, app 5, ui 6;
# a file includes only files of its own folder and of folders of a lower level, so only ui
# includes ui/ and only app and ui include app/. No folder but ui includes a QtWidgets or
# QtPrintSupport header, by module path (<QtWidgets/QWidget>) or bare (<QWidget>, <QPrinter>).
# A quoted include is resolved as the compiler does: against the including file's folder
# first ("frame_decoder.h", "../ui/x.h"), then against src/.
#
# PENDING names a list of the upward edges still allowed while they are being removed, one a
# line: "from -> to: why", paths under src/ ("runs/exports.cpp -> app/core.h: ..."). An entry
# that no longer occurs is a fault too, so the list only shrinks; an empty list is a fault (the
# file goes when its last entry goes). A missing file is no list.
#
# Run as: cmake -DSRC=<src> -DWIDGET_DIRS=dir|dir [-DPENDING=<file>] -P check_layers.cmake
if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
if(NOT WIDGET_DIRS)
  message(FATAL_ERROR "WIDGET_DIRS is not set: a bare widget or printer include would pass")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(levels base compute runs plot link app ui)

# The widget and printer modules' header names. The folders come "|"-separated: a ";" list
# does not survive the trip through add_test.
string(REPLACE "|" ";" widget_dirs "${WIDGET_DIRS}")
set(widget_headers)
foreach(d ${widget_dirs})
  file(GLOB hs RELATIVE ${d} ${d}/Q*)
  list(APPEND widget_headers ${hs})
endforeach()
foreach(h QWidget QPrinter)
  list(FIND widget_headers ${h} i)
  if(i EQUAL -1)
    message(FATAL_ERROR "layers: ${h} is in none of the widget folders given (${WIDGET_DIRS}): "
                        "the check would miss a bare widget or printer include")
  endif()
endforeach()

# The allowed edges.
set(pending_keys)
set(pending_file_given FALSE)
if(PENDING AND EXISTS "${PENDING}")
  set(pending_file_given TRUE)
  file(STRINGS "${PENDING}" pending_lines)
  foreach(l ${pending_lines})
    if(l MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    if(NOT l MATCHES "^[ \t]*([^ \t]+)[ \t]+->[ \t]+([^ \t:]+)[ \t]*:[ \t]*[^ \t]")
      message(FATAL_ERROR "layers: ${PENDING}: not \"from -> to: why\": ${l}")
    endif()
    list(APPEND pending_keys "${CMAKE_MATCH_1}->${CMAKE_MATCH_2}")
  endforeach()
endif()
set(pending_used)

# The level of a path under src/, or -1 for one outside the ordered folders.
function(level_of path out)
  set(lvl -1)
  file(RELATIVE_PATH rel "${SRC}" "${path}")
  if(NOT rel MATCHES "^\\.\\./" AND rel MATCHES "^([^/]+)/")
    list(FIND levels "${CMAKE_MATCH_1}" lvl)
  endif()
  set(${out} ${lvl} PARENT_SCOPE)
endfunction()

set(faults 0)
foreach(dir ${levels})
  list(FIND levels ${dir} own)
  file(GLOB_RECURSE files ${SRC}/${dir}/*.h ${SRC}/${dir}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH from "${SRC}" "${f}")
    get_filename_component(here "${f}" DIRECTORY)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(l ${lines})
      set(bad "")
      set(to "")
      if(l MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(inc "${CMAKE_MATCH_1}")
        # Against the including file's folder first, as the compiler looks; a path that climbs
        # out of it is taken as written even when the file is not there.
        get_filename_component(target "${inc}" ABSOLUTE BASE_DIR "${here}")
        if(NOT EXISTS "${target}" AND NOT inc MATCHES "^\\.\\.?/")
          get_filename_component(target "${inc}" ABSOLUTE BASE_DIR "${SRC}")
        endif()
        level_of("${target}" lvl)
        if(lvl GREATER own)
          list(GET levels ${lvl} above)
          file(RELATIVE_PATH to "${SRC}" "${target}")
          set(bad "${above} (level ${lvl}) from ${dir} (level ${own})")
        endif()
      elseif(l MATCHES "#[ \t]*include[ \t]*<([^>]+)>" AND NOT dir STREQUAL "ui")
        set(inc "${CMAKE_MATCH_1}")
        set(to "<${inc}>")
        if(inc MATCHES "^(QtWidgets|QtPrintSupport)([/]|$)")
          set(bad "a widget or printer header")
        else()
          list(FIND widget_headers "${inc}" i)
          if(NOT i EQUAL -1)
            set(bad "a widget or printer header")
          endif()
        endif()
      endif()
      if(bad)
        list(FIND pending_keys "${from}->${to}" p)
        if(NOT p EQUAL -1)
          list(APPEND pending_used "${from}->${to}")
        else()
          message("src/${from}: includes ${bad}: ${l}")
          math(EXPR faults "${faults} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(k ${pending_keys})
  list(FIND pending_used "${k}" u)
  if(u EQUAL -1)
    string(REPLACE "->" " -> " k "${k}")
    message("${PENDING}: ${k} no longer occurs: take it off the list")
    math(EXPR faults "${faults} + 1")
  endif()
endforeach()
if(pending_file_given AND NOT pending_keys)
  message("${PENDING}: no edge is left pending: delete the file")
  math(EXPR faults "${faults} + 1")
endif()

if(faults GREATER 0)
  message(FATAL_ERROR "layers: ${faults} fault(s)")
endif()
list(LENGTH pending_keys np)
if(np GREATER 0)
  message("layers: every include of src/ points down the order, but for ${np} edge(s) still pending in ${PENDING}")
else()
  message("layers: every include of src/ points down the order")
endif()
