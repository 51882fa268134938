# Installation and the two Debian packages, built by one cpack run:
#   moneycalc      the window: the program folder <prefix>/lib/moneycalc, the command, the
#                  desktop entry, icons and software-centre metadata;
#   moneycalc-cli  the command-line calculator alone, with no Qt and no font.
# The window finds its database and calc.exe beside its own file, which Qt resolves through
# /proc/self/exe, so its command on the PATH is a symlink into the program folder.
set(MONEYCALC_MAINTAINER "Money calculator maintainers <maintainers@moneycalc.example.org>"
    CACHE STRING "The packages' maintainer: name and mail address")

set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
set(packaging_sources ${CMAKE_SOURCE_DIR}/packaging)
set(desktop_sources ${CMAKE_SOURCE_DIR}/resources/desktop)

# Every date the packages carry is that of the last commit, unless the packager sets
# SOURCE_DATE_EPOCH: two builds of one commit give the same bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MONEYCALC_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct
                  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} RESULT_VARIABLE git_status
                  OUTPUT_VARIABLE MONEYCALC_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET)
  if(git_status EQUAL 0)
    # A new commit configures again, and so dates the packages anew.
    execute_process(COMMAND git rev-parse --absolute-git-dir WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
  else()
    file(TIMESTAMP ${packaging_sources}/changelog MONEYCALC_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
endif()

# Qt's resource compiler writes each file's date into the program; every build step sees
# SOURCE_DATE_EPOCH, so it writes that one.
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
             "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MONEYCALC_SOURCE_DATE_EPOCH}")

# The changelog's newest entry names the version the packages carry.
file(STRINGS ${packaging_sources}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^moneycalc \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog begins with \"${changelog_head}\", "
                      "not with an entry for version ${PROJECT_VERSION}")
endif()

# moneycalc_package_docs(<component> <package>): the copyright and changelog of a package.
function(moneycalc_package_docs component package)
  install(FILES ${packaging_sources}/copyright ${packaging_dir}/changelog.gz
          DESTINATION share/doc/${package} COMPONENT ${component})
endfunction()
add_custom_command(OUTPUT ${packaging_dir}/changelog.gz
  COMMAND gzip -9n -c ${packaging_sources}/changelog > ${packaging_dir}/changelog.gz
  DEPENDS ${packaging_sources}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(moneycalc-changelog ALL DEPENDS ${packaging_dir}/changelog.gz)

# moneycalc_man_page(<target> <component> <summary> <see also>): section 1, from the
# program's own --help and --version.
function(moneycalc_man_page target component summary see_also)
  set(page ${packaging_dir}/man/${target}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> "-DSUMMARY=${summary}"
            "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}"
            -DSEE_ALSO=${see_also} -DEPOCH=${MONEYCALC_SOURCE_DATE_EPOCH} -DOUTPUT=${page}
            -P ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the man page of ${target}"
    VERBATIM)
  add_custom_target(${target}-man-page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION share/man/man1 COMPONENT ${component})
endfunction()

set(components "")
set(commands ${packaging_dir}/bin)
file(MAKE_DIRECTORY ${commands} ${packaging_dir}/man)

if(TARGET moneycalc)
  list(APPEND components window)
  set(program_folder lib/moneycalc)
  # The programs link only system libraries: no run path to rewrite on install.
  set_target_properties(moneycalc PROPERTIES INSTALL_RPATH "")
  install(TARGETS moneycalc RUNTIME DESTINATION ${program_folder} COMPONENT window)
  install(PROGRAMS ${MONEYCALC_BIN_DIR}/calc.exe DESTINATION ${program_folder} COMPONENT window)
  # SQLCipher salts the key and every page at random, so a database made by the build would
  # differ from build to build: the package carries one made once with the build's tool.
  install(FILES ${packaging_sources}/DefaultProject.wqtz
          DESTINATION ${program_folder}/database COMPONENT window)
  file(CREATE_LINK ../${program_folder}/moneycalc ${commands}/moneycalc SYMBOLIC)
  install(FILES ${commands}/moneycalc DESTINATION bin COMPONENT window)

  install(FILES ${desktop_sources}/moneycalc.desktop DESTINATION share/applications
          COMPONENT window)
  install(FILES ${desktop_sources}/org.example.moneycalc.metainfo.xml DESTINATION share/metainfo
          COMPONENT window)
  install(FILES ${desktop_sources}/moneycalc.svg DESTINATION share/icons/hicolor/scalable/apps
          COMPONENT window)
  foreach(size 48 128 256)
    install(FILES ${desktop_sources}/icons/moneycalc-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME moneycalc.png
            COMPONENT window)
  endforeach()
  moneycalc_man_page(moneycalc window
    "calculator window for money amounts in uppercase Chinese numerals" moneycalc-cli)
  moneycalc_package_docs(window moneycalc)
endif()

if(TARGET moneycalc-cli)
  list(APPEND components cli)
  set_target_properties(moneycalc-cli PROPERTIES INSTALL_RPATH "")
  install(TARGETS moneycalc-cli RUNTIME DESTINATION bin COMPONENT cli)
  install(FILES ${packaging_sources}/moneycalc-cli.bash-completion
          DESTINATION share/bash-completion/completions RENAME moneycalc-cli COMPONENT cli)
  moneycalc_man_page(moneycalc-cli cli
    "calculate money amounts and write them in uppercase Chinese numerals" moneycalc)
  moneycalc_package_docs(cli moneycalc-cli)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME moneycalc)
set(CPACK_PACKAGE_VENDOR "The money calculator authors")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${components})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MONEYCALC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# A cross build is packaged for its target (its toolchain file names the Debian architecture).
if(MONEYCALC_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${MONEYCALC_DEBIAN_ARCHITECTURE})
endif()
set(CPACK_STRIP_FILES ON)
# The libraries come from the binaries themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# With no summary of its own, CPack takes each description's first line as the synopsis.
set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME moneycalc)
set(CPACK_DEBIAN_WINDOW_DESCRIPTION "Calculator for money amounts with uppercase Chinese numerals
A desktop calculator for financial and tax documents written in Chinese:
it evaluates an arithmetic expression, rounds the value to cents and writes
the amount in uppercase Chinese financial numerals, as used on invoices and
cheques. Either result is one click from the clipboard; the expression has
an undo and redo history, and an error shows the engine's own message.")
# Loaded at run time, so no binary names them: the window system plugin, the SVG icon engine,
# the CJK font and Qt's own Chinese texts.
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, fonts-wqy-microhei, qt6-translations-l10n")
# Qt's Wayland plugin, also loaded at run time: with it the window runs natively on a Wayland
# desktop; without it, through the desktop's X server.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_CLI_PACKAGE_NAME moneycalc-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION "Command-line calculator for money amounts in Chinese numerals
Evaluates arithmetic expressions given as arguments or as lines of standard
input, one result line each: the amount with two decimals and in uppercase
Chinese financial numerals, as text or as JSON. Variables keep their values
for the whole run, which suits long batches of invoice amounts.")
# CPack's Installed-Size is wrong and its dates are those of the build: dpkg-deb builds the
# packages again from their contents.
set(CPACK_MONEYCALC_SOURCE_DATE_EPOCH ${MONEYCALC_SOURCE_DATE_EPOCH})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/RebuildDebianPackages.cmake)
include(CPack)
