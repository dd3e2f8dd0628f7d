#pragma once
// Assertions on kernel geometry shared by the test binaries.
#include "host/gks/Cadtypes.h"

#include <gtest/gtest.h>

namespace testsupport {

// Both coordinates within `tol` of the expected point.
inline void ExpectPoint(const pds::host::TPoint2D& actual, const pds::host::TPoint2D& expected, double tol)
{
    EXPECT_NEAR(actual.X, expected.X, tol);
    EXPECT_NEAR(actual.Y, expected.Y, tol);
}

} // namespace testsupport
