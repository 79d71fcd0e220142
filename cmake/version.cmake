# Run at every build (cmake -P): writes the program's version header, with the git commit when
# the sources are a checkout. The file is rewritten only when its text changes, so a build with
# nothing new recompiles nothing.
#   -DSOURCE_DIR=... -DOUT=.../qx4_version.h -DVERSION=3.0
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=10 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    set(commit "")
  endif()
  if(commit)
    # Uncommitted changes in tracked files: the commit alone would not say what was built.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" diff-index --quiet HEAD --
                    RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND commit "-modified")
    endif()
  endif()
endif()
set(text "// Written by cmake/version.cmake at build time.
#pragma once
#define QX4_VERSION \"${VERSION}\"
#define QX4_COMMIT \"${commit}\"
")
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
