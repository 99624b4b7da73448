# Each library of ours publishes an include root of its own in the build tree, holding only
# its public headers under its folder's name ("framework/Form.h"), so a file sees exactly the
# headers of the libraries it links and a wrong include does not compile. Root layout:
#
#   <build>/include/<target>/<folder>/<public header>     what linking <target> gives
#   <build>/include/<target>.all/<folder>/                 every header, for <target> itself
#                                                          and for <target>_internals
#
# The entries are links to the sources, so an edit needs no copy and an error names the
# source file. <target>_internals is for the tests of a library's inner rules only.
#
# ezgivar_include_root(<target> <folder> [PUBLIC_HEADERS <header>...])
function(ezgivar_include_root target folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC_HEADERS" ${ARGN})
  set(public_root ${CMAKE_BINARY_DIR}/include/${target})
  set(all_root ${CMAKE_BINARY_DIR}/include/${target}.all)
  file(REMOVE_RECURSE ${public_root} ${all_root})

  file(MAKE_DIRECTORY ${public_root}/${folder})
  foreach(header IN LISTS ARG_PUBLIC_HEADERS)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${public_root}/${folder}/${header}
      SYMBOLIC)
  endforeach()
  get_filename_component(all_parent ${all_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${all_parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${all_root}/${folder} SYMBOLIC)

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${public_root})
  else()
    target_include_directories(${target} PRIVATE ${all_root} INTERFACE ${public_root})
  endif()
  add_library(${target}_internals INTERFACE)
  target_include_directories(${target}_internals INTERFACE ${all_root})
  target_link_libraries(${target}_internals INTERFACE ${target})
endfunction()
