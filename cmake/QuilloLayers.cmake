# The plug-in's folders as libraries in one order. A folder's sources see only the folders
# up to its own place in QUILLO_LAYERS (through a folder of links made for it in the build
# tree), so including a folder above fails to compile; each library links the one below.
set(QUILLO_LAYERS base model layout render selection sync commands find interaction shell)

# The plug-in's sources make handles only through the kit's owners (base/HandleRules.h).
function(quillo_handle_rules target)
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/base/HandleRules.h)
endfunction()

# quillo_layer(FOLDER SOURCES file...)
function(quillo_layer folder)
  cmake_parse_arguments(L "" "" "SOURCES" ${ARGN})
  list(FIND QUILLO_LAYERS ${folder} index)
  if(index LESS 0)
    message(FATAL_ERROR "${folder} is not one of the plug-in's layers")
  endif()
  set(view ${CMAKE_BINARY_DIR}/layers/${folder})
  file(REMOVE_RECURSE ${view})
  file(MAKE_DIRECTORY ${view})
  foreach(i RANGE 0 ${index})
    list(GET QUILLO_LAYERS ${i} visible)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${visible} ${view}/${visible} SYMBOLIC)
  endforeach()
  # The published numbers and names are every layer's.
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/resources ${view}/resources SYMBOLIC)

  # A folder without sources yet passes the layers below it on.
  if(L_SOURCES)
    add_library(quillo_${folder} STATIC ${L_SOURCES})
    target_include_directories(quillo_${folder} PRIVATE ${view})
    quillo_handle_rules(quillo_${folder})
    set(scope PUBLIC)
  else()
    add_library(quillo_${folder} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(index EQUAL 0)
    target_link_libraries(quillo_${folder} ${scope} host_sdk comctl32 gdi32 user32)
  else()
    math(EXPR below "${index} - 1")
    list(GET QUILLO_LAYERS ${below} lower)
    target_link_libraries(quillo_${folder} ${scope} quillo_${lower})
  endif()
endfunction()
