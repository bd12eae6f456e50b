# Sources of core.dll other than the custom controls.
target_include_directories(core PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/refs/AppData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/refs/References.cpp
  ${CMAKE_CURRENT_LIST_DIR}/undo/UndoManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/ChildList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/HostNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/NodeSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Primitives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/NodeKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/NodeKindNames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interface/CoreInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interface/Notifications.cpp
)
