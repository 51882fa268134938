# Run by cpack once it has built the .deb files (CPACK_POST_BUILD_SCRIPTS). dpkg-deb builds
# each package again from its own contents, for what CPack gets wrong:
# - Installed-Size: CPack adds up the targets of symlinks and the block size of folders;
#   dpkg counts each file's size in KiB rounded up, and 1 KiB for each folder and symlink;
# - reproducibility: CPack dates each entry by its file, so a file checked out before the
#   last commit keeps its own date; here every entry and the archive get SOURCE_DATE_EPOCH,
#   and root owns every entry;
# - permissions: CPack's folders and files follow the packager's umask; here no entry is
#   writable but by its owner, whatever the umask.
cmake_minimum_required(VERSION 3.25)

function(installed_size tree result)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree} ${tree}/*)
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_SYMLINK ${tree}/${entry} OR IS_DIRECTORY ${tree}/${entry})
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE ${tree}/${entry} bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  set(${result} ${kib} PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree ${package}.contents)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  execute_process(COMMAND chmod -R go-w ${tree} COMMAND_ERROR_IS_FATAL ANY)
  set(epoch ${CPACK_MONEYCALC_SOURCE_DATE_EPOCH})
  execute_process(COMMAND find ${tree} -exec touch --no-dereference --date=@${epoch} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  installed_size(${tree} kib)
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control
                       "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")

  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
            dpkg-deb --root-owner-group -Zxz --threads-max=1 --build ${tree} ${package}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
endforeach()
