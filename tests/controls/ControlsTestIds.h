// Resource ids of the custom controls' tests.
#pragma once

#define IDD_TOOLBAR_TEST 130
#define IDC_TOOLBAR 1026
