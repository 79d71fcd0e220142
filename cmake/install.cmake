# Installation (cmake --install, make install PREFIX=...) and the Debian package (make package).
#
#   bin/                          veltramox, qx4, qx4-sim
#   lib/<arch>/veltramox/         libqxgauge.so (loaded by the program from here)
#   share/veltramox/              channels.ini, inertia.ini, lambda.ini, the .lan files, logo.gif,
#                                 quenfield.ico
#   share/applications/           veltramox.desktop
#   share/mime/packages/          veltramox-qx4.xml (the type of *.qx4 files)
#   share/icons/hicolor/          the program's icon (apps) and the test files' (mimetypes)
#   share/man/man1/               veltramox.1, qx4.1, qx4-sim.1
#   share/doc/veltramox/          copyright, changelog
#
# The package has no maintainer scripts: Debian's triggers refresh the desktop, MIME and icon
# caches when files land in those folders.

set(QX4_MAINTAINER "Veltramox QX-4 developers <qx4@veltramox.example>" CACHE STRING
    "Maintainer of the Debian package: name <address>")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(QX4_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/veltramox)

install(TARGETS veltramox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(t qx4 qx4-sim)
  if(TARGET ${t})
    install(TARGETS ${t} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
if(TARGET qxgauge)
  install(TARGETS qxgauge LIBRARY DESTINATION ${QX4_LIB_INSTALL_DIR} NAMELINK_SKIP)
endif()

file(GLOB QX4_INSTALL_DATA CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/data/*.ini ${CMAKE_SOURCE_DIR}/data/*.lan
     ${CMAKE_SOURCE_DIR}/data/logo.gif ${CMAKE_SOURCE_DIR}/data/quenfield.ico)
install(FILES ${QX4_INSTALL_DATA} DESTINATION ${QX4_DATA_INSTALL_DIR})

# The desktop entry: the template the build folder's program registers per user, with the
# installed command and the themed icon.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/veltramox.desktop)
file(READ ${CMAKE_SOURCE_DIR}/data/veltramox.desktop QX4_DESKTOP)
string(REPLACE "@PROGRAM@" "veltramox" QX4_DESKTOP "${QX4_DESKTOP}")
string(REPLACE "@ICON@" "veltramox" QX4_DESKTOP "${QX4_DESKTOP}")
set(QX4_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-files)
file(CONFIGURE OUTPUT ${QX4_INSTALL_STAGE}/veltramox.desktop CONTENT "${QX4_DESKTOP}" @ONLY)
install(FILES ${QX4_INSTALL_STAGE}/veltramox.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/veltramox-qx4.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

foreach(size 16 24 32 48 64)
  foreach(kind apps mimetypes)
    set(name veltramox)
    if(kind STREQUAL "mimetypes")
      set(name application-x-qx4)
    endif()
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/veltramox-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${kind} RENAME ${name}.png)
  endforeach()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/veltramox.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/veltramox.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes RENAME application-x-qx4.svg)

# Manual pages and the changelog go in compressed, as Debian keeps them.
find_program(QX4_GZIP gzip)
set(QX4_COMPRESSED)
string(TIMESTAMP QX4_FECHA "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(QX4_CHANGELOG_TEXT "veltramox (${PROJECT_VERSION}) stable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${QX4_MAINTAINER}  ${QX4_FECHA}
")
file(CONFIGURE OUTPUT ${QX4_INSTALL_STAGE}/changelog CONTENT "${QX4_CHANGELOG_TEXT}" @ONLY)
foreach(f ${CMAKE_SOURCE_DIR}/data/man/veltramox.1 ${CMAKE_SOURCE_DIR}/data/man/qx4.1
          ${CMAKE_SOURCE_DIR}/data/man/qx4-sim.1 ${QX4_INSTALL_STAGE}/changelog)
  get_filename_component(base ${f} NAME)
  set(out ${QX4_INSTALL_STAGE}/${base}.gz)
  if(QX4_GZIP)
    add_custom_command(OUTPUT ${out}
      COMMAND ${QX4_GZIP} -9 -n -c ${f} > ${out}
      DEPENDS ${f} VERBATIM)
  else()
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${out} DEPENDS ${f} VERBATIM)
  endif()
  list(APPEND QX4_COMPRESSED ${out})
endforeach()
add_custom_target(qx4installfiles ALL DEPENDS ${QX4_COMPRESSED})
install(FILES ${QX4_INSTALL_STAGE}/veltramox.1.gz ${QX4_INSTALL_STAGE}/qx4.1.gz ${QX4_INSTALL_STAGE}/qx4-sim.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/data/copyright ${QX4_INSTALL_STAGE}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltramox)

# The Debian package: veltramox_<version>_<arch>.deb, its dependencies read from the libraries
# the programs and libqxgauge link (the Qt 6 packages among them).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltramox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${QX4_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "inertial roller dynamometer program")
# The long description: CPack indents its lines and turns the empty one into " .".
set(CPACK_PACKAGE_DESCRIPTION "Veltramox QX-4 runs an inertial roller dynamometer for motorcycles, cars and
engines and evaluates its test runs: live dials, power and torque corrected to
standard air, curves, printed reports and text exports.

The package holds the windowed program (veltramox), its command-line core
(qx4) and a simulated acquisition unit (qx4-sim).")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libqxgauge is the program's own: it provides nothing to other packages.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/build-.*/;/\\\\.git/")
include(CPack)
