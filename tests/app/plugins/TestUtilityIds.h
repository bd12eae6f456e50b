// Resource numbers of the test utility's page.
#pragma once

#define IDD_TEST_PAGE 101
#define IDC_TEST_SHOW 1001
#define IDC_TEST_CLOSE 1003
