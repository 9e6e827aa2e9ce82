#pragma once
// The text notation of grid cells shared by the rules' and the playing scene's tests, one
// token per cell:
//   "."   an empty cell
//   "3"   an ordinary grid brick of colour 3
//   "3b"  a grid brick of colour 3 and kind: c coin, b bomb, r random, v vertical,
//         h horizontal, i ice, l life, m multicolour, w white
//   "3*"  a brick the player shot (colour 3, horizontal kind, origin player); "3b*" with a kind
// Header only, so every test program that reads grids can use it without another source.

#include "entity/BrickData.h"

#include <gtest/gtest.h>

#include <string>

namespace rulestest {

inline BrickData::CellType kindFromLetter(char letter) {
    switch (letter) {
    case 'c': return BrickData::CELL_COIN;
    case 'b': return BrickData::CELL_BOMB;
    case 'r': return BrickData::CELL_RANDOM;
    case 'v': return BrickData::CELL_VERTICAL;
    case 'h': return BrickData::CELL_HORIZONTAL;
    case 'i': return BrickData::CELL_ICE;
    case 'l': return BrickData::CELL_LIFE;
    case 'm': return BrickData::CELL_MULTICOLOR;
    case 'w': return BrickData::CELL_WHITE;
    default: ADD_FAILURE() << "unknown kind " << letter; return BrickData::CELL_NONE;
    }
}

inline char letterFromKind(BrickData::CellType kind) {
    switch (kind) {
    case BrickData::CELL_COIN: return 'c';
    case BrickData::CELL_BOMB: return 'b';
    case BrickData::CELL_RANDOM: return 'r';
    case BrickData::CELL_VERTICAL: return 'v';
    case BrickData::CELL_HORIZONTAL: return 'h';
    case BrickData::CELL_ICE: return 'i';
    case BrickData::CELL_LIFE: return 'l';
    case BrickData::CELL_MULTICOLOR: return 'm';
    case BrickData::CELL_WHITE: return 'w';
    default: return '?';
    }
}

// Sets colour, origin and kind of the cell from its token (position and sweep fields stay).
inline void fillFromToken(BrickData& cell, const std::string& token) {
    if (token == ".") {
        cell.setColorIndex(BrickData::COLOR_NONE);
        cell.setComeFrom(BrickData::FROM_EMPTY);
        return;
    }
    const int color = token[0] - '0';
    const bool player = token.back() == '*';
    const bool hasKind = token.size() > (player ? 2u : 1u);
    if (player) {
        cell.initWithColor(color);
        cell.setComeFrom(BrickData::FROM_PLAYER);
    } else {
        cell.setColorIndex(color);
        cell.setComeFrom(BrickData::FROM_SYSTEM);
        cell.setCancellType(BrickData::CELL_NONE);
    }
    if (hasKind) cell.setCancellType(kindFromLetter(token[1]));
}

// One cell in the notation.
inline std::string describeCell(const BrickData& cell) {
    if (cell.getColorIndex() == BrickData::COLOR_NONE) return ".";
    std::string token(1, static_cast<char>('0' + cell.getColorIndex()));
    const bool player = cell.getComeFrom() == BrickData::FROM_PLAYER;
    const BrickData::CellType kind = cell.getCancellType();
    if (kind != BrickData::CELL_NONE && !(player && kind == BrickData::CELL_HORIZONTAL)) {
        token += letterFromKind(kind);
    }
    if (player) token += '*';
    return token;
}

} // namespace rulestest
