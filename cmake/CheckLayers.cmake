# Checks every #include in the sources against the layers: a file may include the headers of
# its own folder, of the folders its layer may use, and of libraries outside the program
# only where its layer is the one that wraps them. Lists every include that breaks the
# rule and fails when there is one.
#
#   cmake -DSOURCE_DIR=<folder holding the layers' folders> -P CheckLayers.cmake

cmake_minimum_required(VERSION 3.25)

# What each layer may use besides itself, lowest layer first. A layer missing here may not
# exist: a new folder has to take its place in the table before it compiles past this check.
set(layers platform backends/system backends/gst backends/engine backends/pulse
  backends/webengine framework volumes forms desktop app)
set(uses_platform "")
set(uses_backends/system platform)
set(uses_backends/gst platform backends/system)
# The media engine's program runs the GStreamer layer; the player's side knows only the port.
set(uses_backends/engine platform backends/system backends/gst)
set(uses_backends/pulse platform)
set(uses_backends/webengine platform backends/system)
set(uses_framework platform)
set(uses_volumes framework platform)
set(uses_forms framework volumes)
set(uses_desktop forms framework)
set(uses_app ${layers})

# Libraries outside the program, by the prefix of their headers, and the one layer that
# wraps each of them; the layers that may use that one may include them too.
set(outside_prefixes gst/ pulse/ QWebEngine QtWebEngine QDBus QtDBus)
set(wrapper_gst/ backends/gst)
set(wrapper_pulse/ backends/pulse)
set(wrapper_QWebEngine backends/webengine)
set(wrapper_QtWebEngine backends/webengine)
set(wrapper_QDBus desktop)
set(wrapper_QtDBus desktop)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
endif()

# The layer a path below SOURCE_DIR belongs to, or "" when it belongs to none.
function(layer_of path out)
  set(found "")
  foreach(layer IN LISTS layers)
    if(path MATCHES "^${layer}/")
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "No sources in ${SOURCE_DIR}")
endif()
list(SORT sources)
set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  layer_of(${source} layer)
  if(layer STREQUAL "")
    list(APPEND faults "${source}: lies in no layer")
    continue()
  endif()
  get_filename_component(folder ${source} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    math(EXPR checked "${checked} + 1")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
      foreach(prefix IN LISTS outside_prefixes)
        string(FIND "${header}" "${prefix}" at)
        set(wrapper "${wrapper_${prefix}}")
        if(at EQUAL 0 AND NOT layer STREQUAL wrapper AND NOT wrapper IN_LIST uses_${layer})
          list(APPEND faults "${source}: ${layer} may not include <${header}>")
        endif()
      endforeach()
      continue()
    endif()
    if(header MATCHES "\\.moc$|^moc_")
      # The meta-object code generated for the file itself.
      continue()
    endif()
    if(NOT header MATCHES "/")
      # A header of the file's own folder, found beside it.
      if(NOT EXISTS ${SOURCE_DIR}/${folder}/${header})
        list(APPEND faults "${source}: \"${header}\" is not in ${folder}/")
      endif()
      continue()
    endif()
    layer_of(${header} target)
    if(target STREQUAL "")
      list(APPEND faults "${source}: \"${header}\" lies in no layer")
    elseif(NOT target STREQUAL layer AND NOT target IN_LIST uses_${layer})
      list(APPEND faults "${source}: ${layer} may not include ${header}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" report)
  message(NOTICE "${report}")
  list(LENGTH faults count)
  message(FATAL_ERROR "${count} includes against the layers")
endif()
message(STATUS "${checked} includes in ${SOURCE_DIR} follow the layers")
