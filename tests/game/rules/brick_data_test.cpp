// The cell record: what each operation changes and, as much, what it leaves alone, because the
// match scan depends on the committed colour and origin surviving a clear.

#include "entity/BrickData.h"

#include <gtest/gtest.h>

namespace {

// A new cell has colour 0, a real colour, and not COLOR_NONE. It counts as empty only by its
// origin, so code that tests the colour alone takes it for a brick.
TEST(BrickData, StartsAsAnEmptyOriginOrdinaryCellOfColourZero) {
    BrickData cell;
    EXPECT_EQ(cell.getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(cell.getColorIndex(), 0);
    EXPECT_EQ(cell.getBackupColorIndex(), 0);
    EXPECT_EQ(cell.getComeFrom(), BrickData::FROM_EMPTY);
    EXPECT_EQ(cell.getComeFromBackup(), BrickData::FROM_EMPTY);
    EXPECT_EQ(cell.getCancellType(), BrickData::CELL_NONE);
    EXPECT_FALSE(cell.getFlag());
    EXPECT_FALSE(cell.getNeedRemove());
    EXPECT_FALSE(cell.getEffect());
}

// Setting COLOR_NONE writes both colours but only the current origin, so the committed origin
// still says who placed the brick. The change is one way: a later colour needs its own
// setComeFrom.
TEST(BrickData, EmptyColourEmptiesOnlyTheCurrentOrigin) {
    BrickData cell;
    cell.setComeFrom(BrickData::FROM_PLAYER);
    cell.setColorIndex(BrickData::COLOR_NONE);
    EXPECT_EQ(cell.getColorIndex(), -1);
    EXPECT_EQ(cell.getBackupColorIndex(), -1);
    EXPECT_EQ(cell.getComeFrom(), BrickData::FROM_EMPTY);
    EXPECT_EQ(cell.getComeFromBackup(), BrickData::FROM_PLAYER);

    cell.setColorIndex(5);
    EXPECT_EQ(cell.getComeFrom(), BrickData::FROM_EMPTY) << "a colour does not restore an origin";
}

// After a clear the current and committed values differ on purpose: colour -1 against 3, origin
// empty against system. The kind does not go back to CELL_NONE but to horizontal, and the flag
// marks the cell as cleared.
TEST(BrickData, ClearKeepsTheCommittedColourAndOrigin) {
    BrickData cell;
    cell.setColorIndex(3);
    cell.setComeFrom(BrickData::FROM_SYSTEM);
    cell.setCancellType(BrickData::CELL_BOMB);
    cell.setNeedRemove(true);
    cell.clear();
    EXPECT_EQ(cell.getColorIndex(), -1);
    EXPECT_EQ(cell.getComeFrom(), BrickData::FROM_EMPTY);
    EXPECT_EQ(cell.getCancellType(), BrickData::CELL_HORIZONTAL);
    EXPECT_TRUE(cell.getFlag());
    EXPECT_FALSE(cell.getNeedRemove());
    EXPECT_EQ(cell.getBackupColorIndex(), 3);
    EXPECT_EQ(cell.getComeFromBackup(), BrickData::FROM_SYSTEM);
}

TEST(BrickData, PlayerBrickIsHorizontalFromThePlayer) {
    BrickData cell;
    // Clearing first raises the flag, so the last check shows that initWithColor lowers it and
    // does not merely find it down.
    cell.clear();
    cell.initWithColor(6);
    EXPECT_EQ(cell.getColorIndex(), 6);
    EXPECT_EQ(cell.getBackupColorIndex(), 6);
    EXPECT_EQ(cell.getComeFrom(), BrickData::FROM_PLAYER);
    EXPECT_EQ(cell.getComeFromBackup(), BrickData::FROM_PLAYER);
    EXPECT_EQ(cell.getCancellType(), BrickData::CELL_HORIZONTAL);
    EXPECT_FALSE(cell.getFlag());
}

TEST(BrickData, ResetKeepsPlaceAndSweepMarksButNotTheEffect) {
    BrickData cell;
    cell.setPosition({10, 20});
    cell.setRow(4);
    cell.setCol(2);
    cell.setCellIndex(7);
    cell.setTriggeredFrom(BrickData::CELL_BOMB);
    cell.setEffect(true);
    cell.initWithColor(2);
    // The clear leaves the flag raised and the committed values apart from the current ones, so
    // each reset value below has something to undo.
    cell.clear();
    cell.resetData();
    EXPECT_EQ(cell.getColorIndex(), 0);
    EXPECT_EQ(cell.getBackupColorIndex(), 0);
    EXPECT_EQ(cell.getComeFromBackup(), BrickData::FROM_EMPTY);
    EXPECT_EQ(cell.getCancellType(), BrickData::CELL_NONE);
    EXPECT_FALSE(cell.getFlag());
    EXPECT_FALSE(cell.getEffect());
    EXPECT_EQ(cell.getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(cell.getRow(), 4);
    EXPECT_EQ(cell.getCellIndex(), 7);
    // A caller that reuses a reset cell must set the place and sweep fields itself, since the old
    // ones are still there.
    EXPECT_EQ(cell.getTriggeredFrom(), BrickData::CELL_BOMB);
}

TEST(BrickData, CopyTakesTheBrickButNotThePlaceOrSweepMarks) {
    BrickData source;
    source.initWithColor(4);
    source.clear(); // colour -1, committed colour 4, origin empty, flag set
    source.setPosition({1, 2});
    source.setCellIndex(9);
    source.setEffect(true);

    BrickData target;
    target.setPosition({5, 6});
    target.setCellIndex(3);
    // The source has committed colour 4 but current colour -1. The copy passes on only the current
    // one, so the target ends with -1 in both and cannot take part in a match through the old
    // colour.
    target.copy(source);
    EXPECT_EQ(target.getColorIndex(), -1);
    EXPECT_EQ(target.getBackupColorIndex(), -1) << "copied through setColorIndex";
    EXPECT_EQ(target.getComeFrom(), BrickData::FROM_EMPTY);
    EXPECT_EQ(target.getComeFromBackup(), BrickData::FROM_EMPTY);
    EXPECT_EQ(target.getCancellType(), BrickData::CELL_HORIZONTAL);
    EXPECT_TRUE(target.getFlag());
    EXPECT_EQ(target.getPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(target.getCellIndex(), 3);
    EXPECT_FALSE(target.getEffect());
}

} // namespace
