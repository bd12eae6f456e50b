// Resource numbers of the host application's dialogs and their controls.
#pragma once

#define IDD_TEXT_PROMPT 201
#define IDD_PICK_LIST 202
#define IDD_NODE_PROPERTIES 203

#define IDC_PROMPT_LABEL 1001
#define IDC_PROMPT_TEXT 1002
#define IDC_PICK_LABEL 1003
#define IDC_PICK_LIST 1004
#define IDC_PROP_NAME 1005
#define IDC_PROP_HIDDEN 1006
#define IDC_PROP_FROZEN 1007
#define IDC_PROP_INFO 1008
