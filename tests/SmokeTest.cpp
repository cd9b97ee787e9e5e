/*
 * Checks that transforming a point by a scaling and shifting matrix and then by its inverse gives
 * the point back.
 */
#include <gtest/gtest.h>

#include "engine/geom/Geom.h"

TEST(Geom, MatrixInverseRoundTrips) {
    eng::Matrix m{2, 0, 0, 3, 10, 20};
    eng::Point p = m.inverted().transform(m.transform({5, 7}));
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, 7);
}
