// Plain value types shared by the host and its plug-ins: time, intervals, class ids,
// reference messages and part bits, colours.
#pragma once

#include <windows.h>
#include <cstdint>

using TimeValue = int;          // ticks
using SClass_ID = unsigned long; // super class id
using PartID = unsigned long;    // bit mask of the parts a change message concerns
using RefMessage = unsigned int;

constexpr TimeValue TIME_NegInfinity = -2147483647 - 1;
constexpr TimeValue TIME_PosInfinity = 2147483647;

class Interval {
public:
    Interval() = default;
    Interval(TimeValue s, TimeValue e) : start(s), end(e) {}
    TimeValue Start() const { return start; }
    TimeValue End() const { return end; }
    bool InInterval(TimeValue t) const { return start <= t && t <= end; }
    bool operator==(const Interval& o) const { return start == o.start && end == o.end; }

private:
    TimeValue start = 0;
    TimeValue end = -1;  // empty
};

inline Interval ForeverInterval() { return Interval(TIME_NegInfinity, TIME_PosInfinity); }

class Class_ID {
public:
    constexpr Class_ID() = default;
    constexpr Class_ID(unsigned long a, unsigned long b) : a_(a), b_(b) {}
    constexpr unsigned long PartA() const { return a_; }
    constexpr unsigned long PartB() const { return b_; }
    constexpr bool operator==(const Class_ID& o) const { return a_ == o.a_ && b_ == o.b_; }
    constexpr bool operator!=(const Class_ID& o) const { return !(*this == o); }

private:
    unsigned long a_ = 0;
    unsigned long b_ = 0;
};

// A colour with float components 0..1.
struct Color {
    float r = 0, g = 0, b = 0;
};

// Super class ids of evaluated objects and plug-in classes.
constexpr SClass_ID GEOMOBJECT_CLASS_ID = 0x10;
constexpr SClass_ID CAMERA_CLASS_ID = 0x20;
constexpr SClass_ID LIGHT_CLASS_ID = 0x30;
constexpr SClass_ID SHAPE_CLASS_ID = 0x40;
constexpr SClass_ID HELPER_CLASS_ID = 0x50;
constexpr SClass_ID SYSTEM_CLASS_ID = 0x60;  // the "other" kind: not one of the six categories
constexpr SClass_ID WSM_OBJECT_CLASS_ID = 0x830;
constexpr SClass_ID UTILITY_CLASS_ID = 0x1020;

// The class id of the host's standard material.
constexpr Class_ID STANDARD_MATERIAL_CLASS_ID(2, 0);

// Result of a reference notification.
enum RefResult : int { REF_FAIL = 0, REF_SUCCEED = 1, REF_DONTCARE = 2, REF_STOP = 3 };

// Reference messages.
constexpr RefMessage REFMSG_TARGET_DELETED = 0x0020;
constexpr RefMessage REFMSG_CHANGE = 0x0050;
constexpr RefMessage REFMSG_TARGET_SELECTIONCHANGE = 0x0080;
constexpr RefMessage REFMSG_IS_OK_TO_CHANGE_TOPOLOGY = 0x00F5;
constexpr RefMessage REFMSG_NODE_LINK = 0x00F6;
constexpr RefMessage REFMSG_NODE_NAMECHANGE = 0x00F7;
constexpr RefMessage REFMSG_OBREF_CHANGE = 0x00F8;
constexpr RefMessage REFMSG_MODIFIER_ADDED = 0x00F9;
constexpr RefMessage REFMSG_CONTROLREF_CHANGE = 0x00FA;
constexpr RefMessage REFMSG_GET_PARAM_NAME = 0x00FB;
constexpr RefMessage REFMSG_GET_PARAM_DIM = 0x00FC;
constexpr RefMessage REFMSG_GET_CONTROL_DIM = 0x00FD;
constexpr RefMessage REFMSG_TM_CHANGE = 0x00FE;
constexpr RefMessage REFMSG_RANGE_CHANGE = 0x00FF;
constexpr RefMessage REFMSG_LINEHEIGHT_CHANGE = 0x0100;
constexpr RefMessage REFMSG_BECOMING_ANIMATED = 0x0101;
constexpr RefMessage REFMSG_SUBANIM_STRUCTURE_CHANGED = 0x0102;
constexpr RefMessage REFMSG_REF_ADDED = 0x0104;
constexpr RefMessage REFMSG_BRANCHED_HISTORY_CHANGED = 0x0105;
constexpr RefMessage REFMSG_NODEINSELSET_CHANGED = 0x0106;
constexpr RefMessage REFMSG_TEST_DEPENDENCY = 0x0107;
constexpr RefMessage REFMSG_WANT_SHOWPARAMLEVEL = 0x0108;

// Part bits of REFMSG_CHANGE.
constexpr PartID PART_TOPO = 0x01;
constexpr PartID PART_GEOM = 0x02;
constexpr PartID PART_TEXMAP = 0x04;
constexpr PartID PART_MTL = 0x08;
constexpr PartID PART_SELECT = 0x10;
constexpr PartID PART_SUBSEL_TYPE = 0x20;
constexpr PartID PART_DISPLAY = 0x40;
constexpr PartID PART_VERTCOLOR = 0x80;
constexpr PartID PART_ALL = 0xFFFFFFFF;

// Hide-by-category flags, as the host's current hide flags report them.
constexpr DWORD HIDE_OBJECTS = 0x0001;
constexpr DWORD HIDE_SHAPES = 0x0002;
constexpr DWORD HIDE_LIGHTS = 0x0004;
constexpr DWORD HIDE_CAMERAS = 0x0008;
constexpr DWORD HIDE_HELPERS = 0x0010;
constexpr DWORD HIDE_WSMS = 0x0020;
constexpr DWORD HIDE_SYSTEMS = 0x0040;

// Redraw flag for RedrawViewports.
constexpr DWORD REDRAW_NORMAL = 8;

// Host command numbers for Interface::RunCommand.
constexpr int HOST_COMMAND_NODE_PROPERTIES = 145;

// Directory numbers for Interface::GetDirectory.
constexpr int HOST_DIR_HELP = 4;
