# The plug-in module's resource script and the artwork it includes. The artwork is
# generated at build time by tools/artgen (Python 3, standard library only).

set(QUILLO_ART_DIR ${CMAKE_BINARY_DIR}/resources/art)
set(QUILLO_ART_FILES)
foreach(name strip279 strip280 strip103 strip104 strip118 strip117 strip153 strip155
             menu139 menu140 menu142 menu148 menu281 menu282 about159)
  list(APPEND QUILLO_ART_FILES ${QUILLO_ART_DIR}/${name}.bmp)
endforeach()
list(APPEND QUILLO_ART_FILES ${QUILLO_ART_DIR}/quillo137.ico)
foreach(id 112 113 114 115 132 133 134 190 191 315 316)
  list(APPEND QUILLO_ART_FILES ${QUILLO_ART_DIR}/cursor${id}.cur)
endforeach()
set(QUILLO_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/resources/Quillo.rc)

# Compiles the module's resources into target (the plug-in DLL, or a test executable
# that links the plug-in's code and loads the resources from itself).
function(quillo_add_resources target)
  target_sources(${target} PRIVATE ${QUILLO_RESOURCE_SCRIPT})
  target_include_directories(${target} PRIVATE ${QUILLO_ART_DIR} ${CMAKE_SOURCE_DIR}/resources)
  set_source_files_properties(${QUILLO_RESOURCE_SCRIPT} PROPERTIES
    OBJECT_DEPENDS "${QUILLO_ART_FILES};${CMAKE_SOURCE_DIR}/resources/QuilloIds.h;${CMAKE_SOURCE_DIR}/resources/OptionsSheet.rc")
  add_dependencies(${target} quillo_artwork)
endfunction()
