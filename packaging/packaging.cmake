# The release packages: on Linux a Debian package of the program (CPack's DEB
# generator), for Windows a zip with the exe, a short text and the licence.
# `cmake --build --preset linux --target package` and the same with the
# windows preset make them; scripts/release makes both into dist/.

set(PRESSOMAT_MAINTAINER "Pressomat! developers <${PRESSOMAT_BUG_ADDRESS}>")
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

set(CPACK_PACKAGE_NAME pressomat)
set(CPACK_PACKAGE_VENDOR "Pressomat! developers")
set(CPACK_PACKAGE_CONTACT "${PRESSOMAT_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PRESSOMAT_VERSION_TEXT}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PRESSOMAT_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tiny, instant auto-clicker")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  # Texts for Windows users: CR LF line ends, .txt names that open on a
  # double-click.
  configure_file(${packaging_dir}/windows/README.txt.in ${packaging_out}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_out}/LICENSE.txt
                 @ONLY NEWLINE_STYLE CRLF)
  # All in one folder named with the version, so that "Extract here" does
  # not scatter the files among the user's own.
  set(zip_folder pressomat-${PRESSOMAT_VERSION_TEXT})
  install(TARGETS pressomat RUNTIME DESTINATION ${zip_folder})
  install(FILES ${packaging_out}/README.txt ${packaging_out}/LICENSE.txt DESTINATION ${zip_folder})

  set(CPACK_GENERATOR ZIP)
  # The release is the 32-bit program; a 64-bit build (made for testing
  # under wine64) says so in its name.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_PACKAGE_FILE_NAME pressomat-${PRESSOMAT_VERSION_TEXT}-windows64)
  else()
    set(CPACK_PACKAGE_FILE_NAME pressomat-${PRESSOMAT_VERSION_TEXT}-windows)
  endif()
  # The folder above is the zip's top: its name carries no "-windows".
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  find_program(PRESSOMAT_GZIP gzip REQUIRED)
  set(PRESSOMAT_DEBIAN_RELEASE 1)
  set(PRESSOMAT_DEBIAN_VERSION ${PRESSOMAT_VERSION_TEXT}-${PRESSOMAT_DEBIAN_RELEASE})

  # The copyright file in Debian's machine-readable form, its licence text
  # taken from LICENSE: one space before each line, " ." for an empty one.
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
  list(FILTER license_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
  set(PRESSOMAT_LICENSE_TEXT "")
  foreach(line IN LISTS license_lines)
    if(line STREQUAL "")
      string(APPEND PRESSOMAT_LICENSE_TEXT " .\n")
    else()
      string(APPEND PRESSOMAT_LICENSE_TEXT " ${line}\n")
    endif()
  endforeach()
  string(STRIP "${PRESSOMAT_LICENSE_TEXT}" PRESSOMAT_LICENSE_TEXT)
  string(PREPEND PRESSOMAT_LICENSE_TEXT " ")
  configure_file(${packaging_dir}/debian/copyright.in ${packaging_out}/copyright @ONLY)

  # The Debian changelog and the manual page, compressed as Debian wants
  # them: gzip -9, no name or time stamp inside.
  configure_file(${packaging_dir}/debian/changelog.in ${packaging_out}/changelog.Debian @ONLY)
  configure_file(${packaging_dir}/pressomat.1.in ${packaging_out}/pressomat.1 @ONLY)
  # The README and the upstream changelog too: Debian compresses what is
  # larger than 4 KiB in the documentation folder, and names the upstream
  # changelog changelog.gz.
  configure_file(${PROJECT_SOURCE_DIR}/README.md ${packaging_out}/README.md COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${packaging_out}/changelog COPYONLY)
  set(compressed)
  foreach(file changelog.Debian pressomat.1 README.md changelog)
    add_custom_command(
      OUTPUT ${packaging_out}/${file}.gz
      COMMAND ${PRESSOMAT_GZIP} -9nkf ${packaging_out}/${file}
      DEPENDS ${packaging_out}/${file}
      COMMENT "Compressing ${file}"
      VERBATIM)
    list(APPEND compressed ${packaging_out}/${file}.gz)
  endforeach()
  add_custom_target(pressomat_package_texts ALL DEPENDS ${compressed})

  set(docdir ${CMAKE_INSTALL_DATADIR}/doc/pressomat)
  # What lintian is told to let pass, each with its reason.
  install(FILES ${packaging_dir}/debian/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME pressomat)
  # The README tells about the Wayland desktops and the access they need.
  install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.Debian.gz
                ${packaging_out}/README.md.gz ${packaging_out}/changelog.gz
          DESTINATION ${docdir})
  install(FILES ${packaging_out}/pressomat.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  # The udev rule that lets the user at the seat make the virtual mouse the
  # input-device backend clicks through comes with the program's install
  # rules (desktop/evdev); the maintainer scripts apply it at once.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
      ${packaging_dir}/debian/postinst ${packaging_dir}/debian/postrm)

  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Installed into a staging DESTDIR with the prefix /usr itself, so install
  # rules that choose by the prefix (the udev rule) see what the package gets.
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_VERSION ${PRESSOMAT_VERSION_TEXT})
  set(CPACK_DEBIAN_PACKAGE_RELEASE ${PRESSOMAT_DEBIAN_RELEASE})
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PRESSOMAT_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text
  # below it.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Pressomat! clicks the mouse for you. Choose which buttons it serves (left,
middle, right), a mode and a delay, then start it: hold a button for a
stream of clicks, or let each press turn a button's clicking on or off.
Scroll Lock starts and pauses it from anywhere.
.
It runs in X11 sessions (XInput 2 and XTest) and in Wayland sessions
(GNOME, KDE Plasma, Sway and others), where it reads the kernel's input
devices and clicks through a virtual mouse. On Wayland the user must be in
the input group, which lets that user's programs read every key typed;
the package's udev rule gives the user at the seat the virtual mouse.")
endif()

include(CPack)
