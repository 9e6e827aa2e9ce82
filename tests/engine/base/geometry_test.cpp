/*
 * Checks affine transforms and rectangles against results worked out by hand. Transforms are built
 * singly, chained with after(), then applied to points or to a whole rectangle. With y pointing
 * up, a clockwise quarter turn takes (x, y) to (y, -x).
 */
#include "engine/base/Geometry.h"

#include <gtest/gtest.h>

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

TEST(AffineTransform, ComposesTranslateRotateScaleInOrder) {
    // Scale first, then rotate 90 degrees clockwise, then translate.
    const AffineTransform scale = AffineTransform::scaling(2.0f, 3.0f);
    const AffineTransform rotate = AffineTransform::rotationClockwise(90.0f);
    const AffineTransform move = AffineTransform::translation(10.0f, 20.0f);
    // after() applies its argument first, so the chain reads from right to left: (1, 0) becomes
    // (2, 0), then (0, -2), then (10, 18).
    const AffineTransform all = move.after(rotate.after(scale));

    struct Case {
        Vec2 in;
        Vec2 out;
    } cases[] = {
        {{0, 0}, {10, 20}},
        {{1, 0}, {10, 18}}, // (2, 0) turned clockwise is (0, -2)
        {{0, 1}, {13, 20}}, // (0, 3) turned clockwise is (3, 0)
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(all.apply(c.in).fuzzyEquals(c.out, 1e-4f))
            << c.in.x << "," << c.in.y << " -> " << all.apply(c.in).x << "," << all.apply(c.in).y;
    }
    const Vec2 back = all.inverted().apply(all.apply(Vec2(7, -4)));
    EXPECT_TRUE(back.fuzzyEquals(Vec2(7, -4), 1e-4f));
}

TEST(AffineTransform, BoundingBoxOfARotatedRectangle) {
    // The far corner (4, 2) lands on (2, -4), which is why the box reaches below zero in y.
    const Rect box = AffineTransform::rotationClockwise(90.0f).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(box.getMinX(), 0.0f, 1e-4f);
    EXPECT_NEAR(box.getMaxX(), 2.0f, 1e-4f);
    EXPECT_NEAR(box.getMinY(), -4.0f, 1e-4f);
    EXPECT_NEAR(box.getMaxY(), 0.0f, 1e-4f);
}

TEST(AffineTransform, SingularTransformInvertsToIdentity) {
    // A zero x scale makes the determinant 0, so no inverse exists and inverted() answers with the
    // identity.
    EXPECT_TRUE(AffineTransform::scaling(0.0f, 1.0f).inverted().isIdentity());
}

TEST(Rect, ContainsAndIntersectsIncludeEdges) {
    const Rect r(0, 0, 10, 5);
    EXPECT_TRUE(r.containsPoint(Vec2(10, 5)));
    EXPECT_FALSE(r.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(r.intersectsRect(Rect(10, 5, 1, 1)));
    EXPECT_FALSE(r.intersectsRect(Rect(11, 0, 1, 1)));
    // Spans x from -1 to 10 and y from 0 to 12, hence width 11 and height 12.
    EXPECT_EQ(r.unionWithRect(Rect(-1, 2, 2, 10)), Rect(-1, 0, 11, 12));
}
