// Everything a plug-in may use of the host, in one include.
#pragma once

#include "CStr.h"
#include "CustomControls.h"
#include "Diagnostics.h"
#include "Hold.h"
#include "HostTypes.h"
#include "Interface.h"
#include "Notifications.h"
#include "References.h"
#include "SceneNode.h"
#include "Tab.h"
