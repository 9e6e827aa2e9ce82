#pragma once
// One cell of the brick grid: its kind, where its brick came from, its colour, and the copy of
// origin and colour committed at the end of the last cancellation step. The match scan compares
// the committed copies, so cells cleared earlier in the same step still match with their old
// colour and origin.

#include "engine/base/Geometry.h"

#include <cstdint>

class BrickData {
public:
    // What a cell does when it is cancelled.
    enum CellType : int32_t {
        CELL_NONE = -1,      // ordinary brick
        CELL_COIN = 0,       // gives one coin
        CELL_BOMB = 1,       // cancels the 3 x 3 block around it
        CELL_RANDOM = 2,     // cancels random visible bricks
        CELL_VERTICAL = 3,   // cancels its column
        CELL_HORIZONTAL = 4, // cancels its row; also every player brick and every cleared cell
        CELL_ICE = 5,
        CELL_LIFE = 6,       // survives its first hit as an ordinary brick
        CELL_MULTICOLOR = 7, // may match any colour, by chance
        CELL_WHITE = 8,      // never matches by colour
        CELL_TWO_ROWS = 10,  // only the double-row skill uses it; no cell carries it
    };

    // Where a cell's brick came from. No cell ever has origin 2.
    enum FromType : int32_t {
        FROM_SYSTEM = 0,
        FROM_PLAYER = 1,
        FROM_EMPTY = 3,
    };

    // Colour index of the brick pictures; COLOR_NONE marks an empty cell.
    enum ColorType : int32_t {
        COLOR_NONE = -1,
        COLOR_SKYBLUE = 0,
        COLOR_PINK = 1,
        COLOR_YELLOW = 2,
        COLOR_PURPLE = 3,
        COLOR_SALMONPINK = 4,
        COLOR_RED = 5,
        COLOR_GRAY = 6,
        COLOR_BLUE = 7,
    };

    // Position (0, 0), colour 0 (committed 0), origin empty (committed empty), ordinary type,
    // every flag false.
    BrickData() = default;
    BrickData(const BrickData&) = default;            // all thirteen fields
    BrickData& operator=(const BrickData&) = default; // all thirteen fields

    // Plain accessors: each getter returns its field, each setter stores it and nothing else.
    virtual engine::Vec2 getPosition() const { return position; }
    virtual void setPosition(const engine::Vec2& value) { position = value; }
    // Spelled as the game requires.
    virtual CellType getCancellType() const { return cancellType; }
    // Spelled as the game requires.
    virtual void setCancellType(CellType value) { cancellType = value; }
    virtual bool getFlag() const { return flag; }
    virtual void setFlag(bool value) { flag = value; }
    virtual bool getNeedRemove() const { return needRemove; }
    virtual void setNeedRemove(bool value) { needRemove = value; }
    virtual CellType getTriggeredFrom() const { return triggeredFrom; }
    virtual void setTriggeredFrom(CellType value) { triggeredFrom = value; }
    virtual int getCellIndex() const { return cellIndex; }
    virtual void setCellIndex(int value) { cellIndex = value; }
    virtual bool getEffect() const { return effect; }
    virtual void setEffect(bool value) { effect = value; }
    virtual int getRow() const { return row; }
    virtual void setRow(int value) { row = value; }
    virtual int getCol() const { return col; }
    virtual void setCol(int value) { col = value; }
    virtual ~BrickData() = default;

    // Sets the colour and its committed copy; an empty colour (-1) also empties the current
    // origin (the committed origin is left as it was).
    void setColorIndex(int color);
    ColorType getColorIndex() const { return colorIndex; }
    ColorType getBackupColorIndex() const { return backupColorIndex; }

    // Sets the origin and its committed copy.
    void setComeFrom(int from);
    FromType getComeFrom() const { return comeFrom; }
    FromType getComeFromBackup() const { return comeFromBackup; }

    // Empties the cell after a match: no colour, empty origin, horizontal type, flag set. The
    // committed copies are kept so that the rest of the step still sees the old brick.
    void clear();
    // A brick placed by the player's shot: colour and origin (player) with their committed
    // copies, horizontal type, flags cleared.
    void initWithColor(int color);
    // Back to the freshly constructed state; position, row, col, triggeredFrom and cellIndex stay.
    void resetData();
    // Colour, origin, type, flag and needRemove from the source, the first two through their
    // setters; position, triggeredFrom, cellIndex, effect, row and col stay.
    void copy(const BrickData& source);

private:
    engine::Vec2 position;
    CellType cancellType = CELL_NONE;
    bool flag = false;
    bool needRemove = false;
    CellType triggeredFrom = CELL_NONE;
    int cellIndex = 0;
    bool effect = false;
    int row = 0;
    int col = 0;
    FromType comeFrom = FROM_EMPTY;
    ColorType colorIndex = COLOR_SKYBLUE;
    FromType comeFromBackup = FROM_EMPTY;
    ColorType backupColorIndex = COLOR_SKYBLUE;
};

// A cell is empty when it holds no colour; a missing record counts as empty.
inline bool isEmptyCell(const BrickData* cell) {
    return cell == nullptr || cell->getColorIndex() == BrickData::COLOR_NONE;
}
