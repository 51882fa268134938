# moneycalc_export_folder(<target>)
# Makes the headers of the folder whose CMakeLists.txt calls it, and no other, visible as
# "<folder>/<header>.h" to the target and to everything that links it. The folder is seen
# through a link of its own in the build tree, so a library reaches only the headers of the
# libraries it links, and an include that crosses the layering fails to compile.
function(moneycalc_export_folder target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/exported/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
