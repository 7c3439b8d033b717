# The layers of src/, lowest first. A file belongs to the layer with the longest folder (or file) that
# holds it; a layer may include its own headers and those of the layers it uses, directly or further down:
#
#   runtime       platform (with platform/script)   the clip runtime, scripted runs and the event log
#   headless      platform/headless   \
#   desktop       platform/desktop     > the backends, each on the runtime alone, none on another
#   web           platform/web        /
#   audio         audio               the sound registry, on the runtime
#   promo         promo               the promotion feeds and pictures, on the runtime
#   components    components          what several levels share, on audio
#   levels        levels              the five levels, on components (the router through LevelHost)
#   app           app                 the router, title, level select and parental gate, on levels and promo
#   desktop_main  main/desktop.cpp    the entry points: app with one backend
#   web_main      main/web.cpp
#
# Each layer is compiled against a view of its own (layer-views/<layer>/ in the build folder) that holds
# links to the headers it may include and no others, so an include that runs up a layer, or across to
# another backend, fails to build. CMakeLists.txt and web/CMakeLists.txt both build their layers here;
# check-layers.cmake reads the same table to check the includes of every file, headers too.
#
# BRINDOVA_SRC must name src/ before this file is included.

set(BRINDOVA_LAYERS runtime headless desktop web audio promo components levels app desktop_main web_main)

set(BRINDOVA_runtime_FOLDERS platform)
set(BRINDOVA_runtime_USES)
set(BRINDOVA_headless_FOLDERS platform/headless)
set(BRINDOVA_headless_USES runtime)
set(BRINDOVA_desktop_FOLDERS platform/desktop)
set(BRINDOVA_desktop_USES runtime)
set(BRINDOVA_web_FOLDERS platform/web)
set(BRINDOVA_web_USES runtime)
set(BRINDOVA_audio_FOLDERS audio)
set(BRINDOVA_audio_USES runtime)
set(BRINDOVA_promo_FOLDERS promo)
set(BRINDOVA_promo_USES runtime)
set(BRINDOVA_components_FOLDERS components)
set(BRINDOVA_components_USES audio)
set(BRINDOVA_levels_FOLDERS levels)
set(BRINDOVA_levels_USES components)
set(BRINDOVA_app_FOLDERS app)
set(BRINDOVA_app_USES levels promo)
set(BRINDOVA_desktop_main_FOLDERS main/desktop.cpp)
set(BRINDOVA_desktop_main_USES app desktop)
set(BRINDOVA_web_main_FOLDERS main/web.cpp)
set(BRINDOVA_web_main_USES app web)

# Every layer a layer may include, itself first. A layer uses only layers listed before it, so the
# order has no cycle.
function(brindova_layer_sees layer out)
  list(FIND BRINDOVA_LAYERS ${layer} place)
  if(place LESS 0)
    message(FATAL_ERROR "cmake/layers.cmake: no layer named ${layer}")
  endif()
  set(seen ${layer})
  foreach(used IN LISTS BRINDOVA_${layer}_USES)
    list(FIND BRINDOVA_LAYERS ${used} used_place)
    if(used_place LESS 0 OR used_place GREATER_EQUAL place)
      message(FATAL_ERROR "cmake/layers.cmake: ${layer} uses ${used}, which is not a layer below it")
    endif()
    brindova_layer_sees(${used} below)
    list(APPEND seen ${below})
  endforeach()
  list(REMOVE_DUPLICATES seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The layer of a path relative to src/, or empty where no layer holds it.
function(brindova_layer_of path out)
  set(best "")
  set(best_length 0)
  foreach(layer IN LISTS BRINDOVA_LAYERS)
    foreach(folder IN LISTS BRINDOVA_${layer}_FOLDERS)
      string(LENGTH "${folder}" length)
      if((path STREQUAL folder OR path MATCHES "^${folder}/") AND length GREATER best_length)
        set(best ${layer})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

# The files of src/ matching `patterns` (globs relative to a folder, such as *.cpp) that belong to `layer`,
# as full paths.
function(brindova_layer_files layer out)
  set(found)
  foreach(folder IN LISTS BRINDOVA_${layer}_FOLDERS)
    if(IS_DIRECTORY ${BRINDOVA_SRC}/${folder})
      set(globs)
      foreach(pattern IN LISTS ARGN)
        list(APPEND globs ${BRINDOVA_SRC}/${folder}/${pattern})
      endforeach()
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${globs})
    else()
      set(files ${BRINDOVA_SRC}/${folder})
    endif()
    foreach(file IN LISTS files)
      file(RELATIVE_PATH relative ${BRINDOVA_SRC} ${file})
      brindova_layer_of(${relative} owner)
      if(owner STREQUAL layer)
        list(APPEND found ${file})
      endif()
    endforeach()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Compiles `target` against the view of `layer`: links, under one folder, to the headers of the layers
# it sees, each at its path under src/.
function(brindova_use_layer_view target layer)
  set(view ${CMAKE_BINARY_DIR}/layer-views/${layer})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  brindova_layer_sees(${layer} seen)
  foreach(visible IN LISTS seen)
    brindova_layer_files(${visible} headers *.h *.hpp)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH relative ${BRINDOVA_SRC} ${header})
      get_filename_component(folder ${view}/${relative} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(CREATE_LINK ${header} ${view}/${relative} SYMBOLIC)
    endforeach()
  endforeach()
  target_include_directories(${target} PRIVATE ${view})
endfunction()

# The static library brindova_<layer> of the layer's sources, seeing only its view and linking the
# layers it uses and the libraries given after the name.
function(brindova_add_layer layer)
  brindova_layer_files(${layer} sources *.cpp)
  if(NOT sources)
    message(FATAL_ERROR "cmake/layers.cmake: the layer ${layer} has no sources")
  endif()
  add_library(brindova_${layer} STATIC ${sources})
  brindova_use_layer_view(brindova_${layer} ${layer})
  foreach(used IN LISTS BRINDOVA_${layer}_USES)
    target_link_libraries(brindova_${layer} PUBLIC brindova_${used})
  endforeach()
  target_link_libraries(brindova_${layer} PUBLIC ${ARGN})
endfunction()
