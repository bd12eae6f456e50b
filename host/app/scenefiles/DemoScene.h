// The built-in demo scene as a description (BuildDemoScene builds it).
#pragma once

#include "SceneDesc.h"

namespace scenefiles {

SceneDesc DemoSceneDesc();

}  // namespace scenefiles
