// The utility library: tables keep order through inserts and deletes, strings own their text.
#include "CStr.h"
#include "Tab.h"
#include <gtest/gtest.h>

TEST(Tab, AppendDeleteKeepsOrder) {
    Tab<int> t;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(t.Append(i), i);
    EXPECT_EQ(t.Delete(10, 5), 995);
    EXPECT_EQ(t[9], 9);
    EXPECT_EQ(t[10], 15);
    EXPECT_EQ(t.Delete(5000, 1), 995);  // out of range changes nothing
    EXPECT_EQ(t.Delete(-1, 1), 995);
    ASSERT_TRUE(t.SetCount(2000));
    EXPECT_EQ(t[1999], 0);
    Tab<int> copy = t;
    t.Free();
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(copy.Count(), 2000);
    EXPECT_EQ(copy[994], 999);
}

TEST(CStr, CopiesAndFormats) {
    CStr a("Box");
    CStr b = a;
    b += "01";
    EXPECT_STREQ(a.data(), "Box");
    EXPECT_STREQ(b.data(), "Box01");
    b = b.data();  // self-assignment through the buffer
    EXPECT_STREQ(b.data(), "Box01");
    b.printf("%s-%d", "n", 7);
    EXPECT_STREQ(b.data(), "n-7");
    CStr empty(nullptr);
    EXPECT_EQ(empty.Length(), 0);
}
