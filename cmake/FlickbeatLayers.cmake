# The layers of our libraries, checked when the project is configured.
#
# Every library of ours has a layer: the engine's are layer 0, the game's 1 to 6 (game/README.md
# lists them). A library may link libraries of a lower layer, and libraries of its own layer that
# were added before it (so two libraries of one layer can never link each other). A program
# states the highest layer it may use: the content tools use layer 1 only.
include_guard(GLOBAL)

# Gives `target` its layer and puts it on the list that flickbeat_check_layers() walks.
function(flickbeat_set_layer target layer)
  if(NOT layer MATCHES "^[0-6]$")
    message(FATAL_ERROR "${target}: layer '${layer}' is not one of 0 to 6")
  endif()
  get_property(order GLOBAL PROPERTY FLICKBEAT_LAYERED_TARGETS)
  list(LENGTH order index)
  set_target_properties(${target} PROPERTIES FLICKBEAT_LAYER ${layer} FLICKBEAT_LAYER_ORDER ${index})
  set_property(GLOBAL APPEND PROPERTY FLICKBEAT_LAYERED_TARGETS ${target})
endfunction()

# A program's ceiling: the highest layer whose libraries it may link.
function(flickbeat_program_layer target layer)
  flickbeat_set_layer(${target} ${layer})
  set_target_properties(${target} PROPERTIES FLICKBEAT_LAYER_PROGRAM TRUE)
endfunction()

# The layered libraries that `target` links directly, generator expressions stripped.
function(_flickbeat_layered_deps out target)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  set(deps)
  foreach(dep IN LISTS direct interface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
    if(dep AND TARGET ${dep})
      get_target_property(layer ${dep} FLICKBEAT_LAYER)
      if(NOT layer STREQUAL "layer-NOTFOUND")
        list(APPEND deps ${dep})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES deps)
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# Stops the configure step at the first link that goes up a layer or sideways to a later library.
function(flickbeat_check_layers)
  get_property(targets GLOBAL PROPERTY FLICKBEAT_LAYERED_TARGETS)
  set(faults)
  foreach(target IN LISTS targets)
    get_target_property(layer ${target} FLICKBEAT_LAYER)
    get_target_property(order ${target} FLICKBEAT_LAYER_ORDER)
    get_target_property(program ${target} FLICKBEAT_LAYER_PROGRAM)
    _flickbeat_layered_deps(deps ${target})
    foreach(dep IN LISTS deps)
      get_target_property(depLayer ${dep} FLICKBEAT_LAYER)
      get_target_property(depOrder ${dep} FLICKBEAT_LAYER_ORDER)
      if(depLayer GREATER layer)
        list(APPEND faults "${target} (layer ${layer}) links ${dep} (layer ${depLayer}), a higher layer")
      elseif(depLayer EQUAL layer AND NOT program AND depOrder GREATER order)
        list(APPEND faults "${target} links ${dep}, a library of its own layer ${layer} added after it (a cycle in the making)")
      endif()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Library layers broken (see game/README.md):\n  ${text}")
  endif()
endfunction()
