#pragma once
// A grid drawn from lines of text, top row first, one token per column:
//   "."   an empty cell
//   "3"   an ordinary grid brick of colour 3
//   "3b"  a grid brick of colour 3 and kind: c coin, b bomb, r random, v vertical,
//         h horizontal, i ice, l life, m multicolour, w white
//   "3*"  a brick the player shot (colour 3, horizontal kind, origin player); "3b*" with a kind
// The fixture puts the playing scene's grid model in a known state (playing scene current,
// 122.5 x 70 bricks, visible height 960, eight colours) with every stand-in registered.

#include "GridNotation.h"
#include "RulesStandIns.h"

#include "manager/DataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rulestest {

class RulesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds both grids from the text and redraws positions. lifeRow places the life line
    // (default: above the grid, so compaction never pulls the window and refilled rows stay
    // empty, which keeps hand-made cases exact).
    DataManager* loadGrid(const std::vector<std::string>& rowsTopFirst, int lifeRow = -1);
    // The actual grid in the same notation, top row first.
    std::vector<std::string> dumpGrid() const;
    // Fires a shot of the colour into the column as the playing layer does, then plays the
    // chain on with the playing-layer stand-in. Returns the shot number.
    int shoot(int col, int color);
    BrickData& cell(int row, int col) const;
    // Starts over with a new grid model (window, level and records back to their start).
    void freshModel();
    // Sets the colour sets to colours count-1 .. 0.
    static void useColors(int count);

    DataManager* dm = nullptr;
    StageTableStandIn stages;
    EffectsStandIn effects;
    PlayerDataStandIn player;
    SkillBarStandIn skillBar;
    EnergyBarStandIn energyBar;
    PlayingLayerStandIn playingLayer;
    ShopLayerStandIn shopLayer;
};

} // namespace rulestest
