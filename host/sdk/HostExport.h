// Import/export decoration for the host's two libraries. The host's own sources define
// HOST_BUILDING_CORE or HOST_BUILDING_UTIL; plug-ins see the import form.
#pragma once

#if defined(HOST_BUILDING_UTIL)
#define UTIL_API __declspec(dllexport)
#else
#define UTIL_API __declspec(dllimport)
#endif

#if defined(HOST_BUILDING_CORE)
#define CORE_API __declspec(dllexport)
#else
#define CORE_API __declspec(dllimport)
#endif
