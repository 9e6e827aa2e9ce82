/*
 * Checks which pictures a Brick shows for the cell bound to it, and what the copy made for flight
 * takes over. The tests build their bricks from one shared cell, a system-made bomb of colour 3,
 * then alter the cell or the brick and compare the sprite's frame with a named frame of the cache.
 * An altered cell is bound again with setData before the brick is looked at. The atlases have to
 * be in the frame cache before the first brick is made, because a brick without its body frame is
 * not created.
 */
#include "support/AssertionLines.h"
// The brick sprite: binding to cells, signs, the multicolour flicker, the flying copy.
#include "GameSceneFixture.h"

#include "data/Constant.h"
#include "entity/Brick.h"

#include "engine/render/SpriteFrameCache.h"

#include <vector>

namespace scenetest {
namespace {

class BrickTest : public GameSceneTest {
protected:
    // The base SetUp runs first, then the atlases and the Constant values are put over what it
    // left. Tests may overwrite these values and the cell freely, since they are set again before
    // each test.
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/atlas_0.plist");
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("plist/frame.plist");
        Constant::INIT_COL = 4;
        Constant::OPERATION_TYPE = 1;
        Constant::COLOR_SYSTEM_VECTOR = {BrickData::COLOR_YELLOW, BrickData::COLOR_PINK, BrickData::COLOR_SKYBLUE};
        cell.setColorIndex(3);
        cell.setComeFrom(BrickData::FROM_SYSTEM);
        cell.setCancellType(BrickData::CELL_BOMB);
    }
    // Compares frame pointers, not pixels, so it holds as long as the cache hands out the same
    // frame object for a name.
    static bool shows(const engine::SpriteFrame* frame, const char* name) {
        return frame == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    BrickData cell;
};

TEST_F(BrickTest, AnEmptyCellHidesTheBrickAndAColouredOneShowsItAgain) {
    Brick* brick = Brick::createWithData(&cell, false);
    ASSERT_NE(brick, nullptr);
    // A null cell and a cell of COLOR_NONE both count as empty. The second is bound while the
    // brick is already hidden, so it must not bring the brick back.
    brick->setData(nullptr);
    EXPECT_FALSE(brick->isVisible());
    BrickData empty;
    empty.setColorIndex(BrickData::COLOR_NONE);
    brick->setData(&empty);
    EXPECT_FALSE(brick->isVisible());
    brick->setData(&cell);
    EXPECT_TRUE(brick->isVisible());
    EXPECT_TRUE(shows(brick->getSpriteFrame(), "color_3.png"));
}

TEST_F(BrickTest, TheSignHidesForPlayerAndEmptyOriginsAndForOrdinaryAndHorizontalKinds) {
    Brick* brick = Brick::createWithData(&cell, false);
    ASSERT_NE(brick, nullptr);
    ASSERT_TRUE(brick->getCellTypeSign()->isVisible());
    EXPECT_TRUE(shows(brick->getCellTypeSign()->getSpriteFrame(), "ui_bomb.png"));
    struct Case {
        int from;
        BrickData::CellType kind;
        bool signShown;
    };
    // All cases run on the same brick, so their order matters: the vertical kind has to bring back
    // a sign the cases before it hid, and the double-row kind then has to hide it again.
    const Case cases[] = {
        {BrickData::FROM_PLAYER, BrickData::CELL_BOMB, false},
        {BrickData::FROM_EMPTY, BrickData::CELL_BOMB, false},
        {BrickData::FROM_SYSTEM, BrickData::CELL_HORIZONTAL, false},
        {BrickData::FROM_SYSTEM, BrickData::CELL_NONE, false},
        {BrickData::FROM_SYSTEM, BrickData::CELL_VERTICAL, true},
        // The double-row kind has no sign picture: the old one must not stay.
        {BrickData::FROM_SYSTEM, BrickData::CELL_TWO_ROWS, false},
    };
    for (const Case& c : cases) {
        cell.setComeFrom(c.from);
        cell.setCancellType(c.kind);
        brick->setData(&cell);
        EXPECT_EQ(brick->getCellTypeSign()->isVisible(), c.signShown) << c.from << " " << c.kind;
    }
    Brick* shoot = Brick::createWithData(&cell, true);
    EXPECT_FALSE(shoot->getCellTypeSign()->isVisible());
}

TEST_F(BrickTest, AMulticolourSignFlashesADrawnColourEveryThirdCallFromTheFourth) {
    // One colour in play, so a drawn colour is told apart from colour 0.
    Constant::COLOR_SYSTEM_VECTOR = {BrickData::COLOR_YELLOW};
    cell.setCancellType(BrickData::CELL_MULTICOLOR);
    Brick* brick = Brick::createWithData(&cell, false); // call 1: the sign at creation
    ASSERT_NE(brick, nullptr);
    std::vector<int> drawnCalls;
    // Creation was call 1, so the loop starts at 2. The drawn colour shows as color_2.png and the
    // calls between show color_0.png, which gives 4, 7 and 10.
    for (int call = 2; call <= 10; ++call) {
        brick->setData(&cell);
        if (shows(brick->getCellTypeSign()->getSpriteFrame(), "color_2.png")) drawnCalls.push_back(call);
        else EXPECT_TRUE(shows(brick->getCellTypeSign()->getSpriteFrame(), "color_0.png")) << call;
    }
    EXPECT_EQ(drawnCalls, (std::vector<int>{4, 7, 10}));
}

TEST_F(BrickTest, TheColumnIsStoredModuloTheColumnCount) {
    Brick* brick = Brick::createWithData(&cell, false);
    // With INIT_COL at 4, column 5 wraps to 5 % 4 = 1.
    brick->setColIndex(5);
    EXPECT_EQ(brick->getColIndex(), 1);
}

TEST_F(BrickTest, TheFlyingCopyKeepsTheShootFrameAndIsNoShootBrick) {
    Brick* shoot = Brick::createWithData(&cell, true);
    ASSERT_TRUE(shows(shoot->getSpriteFrame(), "color_shoot_3.png"));
    shoot->setRowIndex(1);
    Brick* copy = Brick::createWithBrick(shoot);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(shows(copy->getSpriteFrame(), "color_shoot_3.png"));
    EXPECT_FALSE(copy->getIsShootBrick());
    EXPECT_EQ(copy->getRowIndex(), 1);
    EXPECT_EQ(copy->getColorIndex(), 3);
    // In flight it wears the grid brick of its colour, whose cues keep their shape.
    copy->showGridBody();
    EXPECT_TRUE(shows(copy->getSpriteFrame(), "color_3.png"));
    // Changing from the shoot frame to the grid frame must not change the width, or the brick
    // would jump in size as it takes off.
    EXPECT_EQ(copy->getContentSize().width, shoot->getContentSize().width);
}

TEST_F(BrickTest, GreyDrawingCoversTheBodyAndTheSignAndComesOff) {
    Brick* brick = Brick::createWithData(&cell, false);
    ASSERT_NE(brick, nullptr);
    brick->setSelfGray();
    EXPECT_TRUE(brick->isGray());
    EXPECT_TRUE(brick->getCellTypeSign()->isGray());
    brick->removeGray();
    EXPECT_FALSE(brick->isGray());
    EXPECT_FALSE(brick->getCellTypeSign()->isGray());
}

TEST_F(BrickTest, AMissingBodyFrameMakesNoBrick) {
    cell.setColorIndex(9);
    // Colour 9 has no body frame, which raises an engine assertion line. The fixture would turn
    // that line into a failure, so this object has to exist before the call.
    testsupport::ExpectAssertionLines expected;
    EXPECT_EQ(Brick::createWithData(&cell, false), nullptr);
}

} // namespace
} // namespace scenetest
