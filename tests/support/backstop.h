#pragma once

// Every wait in a test ends on its event; the backstop only ends a test that would otherwise hang.
// It is far beyond anything a busy machine takes, so no test depends on the machine's speed.
// Every test program gets this header before its own code (the tests' precompiled header), so
// Qt's QTRY_* macros, which would give up after 5 s, wait up to the backstop too.
#include <QtTest/QTest>

namespace kestrova::testing {
inline constexpr int kBackstopMs = 30000;
}  // namespace kestrova::testing

#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ::kestrova::testing::kBackstopMs)
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE_EQ(left, right) QTRY_COMPARE_EQ_WITH_TIMEOUT(left, right, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE_NE(left, right) QTRY_COMPARE_NE_WITH_TIMEOUT(left, right, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE_LT(left, right) QTRY_COMPARE_LT_WITH_TIMEOUT(left, right, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE_LE(left, right) QTRY_COMPARE_LE_WITH_TIMEOUT(left, right, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE_GT(left, right) QTRY_COMPARE_GT_WITH_TIMEOUT(left, right, ::kestrova::testing::kBackstopMs)
#define QTRY_COMPARE_GE(left, right) QTRY_COMPARE_GE_WITH_TIMEOUT(left, right, ::kestrova::testing::kBackstopMs)
