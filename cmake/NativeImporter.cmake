# sceneimport (host/importer) is a Linux program: scenehost runs it under Wine to read the
# formats Assimp knows. It is a project of its own, configured and built with the build
# machine's compiler, and lands beside scenehost.exe in bin/.
include(ExternalProject)
ExternalProject_Add(native_importer
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/host/importer
  BINARY_DIR ${CMAKE_BINARY_DIR}/native-importer
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DQUILLO_WERROR=${QUILLO_WERROR}
             -DSCENEIMPORT_OUTPUT_DIR=${CMAKE_BINARY_DIR}/bin
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/bin/sceneimport
  LOG_CONFIGURE TRUE
  LOG_OUTPUT_ON_FAILURE TRUE)
