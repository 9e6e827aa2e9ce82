/*
 * Changes a cell's colour and origin either together with their committed copies or, as in clear,
 * without them, so that the running cancellation step can still match the old brick.
 */
#include "entity/BrickData.h"

void BrickData::setColorIndex(int color) {
    colorIndex = static_cast<ColorType>(color);
    backupColorIndex = colorIndex;
    if (color == COLOR_NONE) comeFrom = FROM_EMPTY;
}

void BrickData::setComeFrom(int from) {
    comeFrom = static_cast<FromType>(from);
    comeFromBackup = comeFrom;
}

void BrickData::clear() {
    colorIndex = COLOR_NONE;
    comeFrom = FROM_EMPTY;
    cancellType = CELL_HORIZONTAL;
    needRemove = false;
    flag = true;
}

void BrickData::initWithColor(int color) {
    colorIndex = static_cast<ColorType>(color);
    backupColorIndex = colorIndex;
    comeFrom = FROM_PLAYER;
    comeFromBackup = FROM_PLAYER;
    cancellType = CELL_HORIZONTAL;
    flag = false;
    needRemove = false;
}

void BrickData::resetData() {
    colorIndex = COLOR_SKYBLUE;
    backupColorIndex = COLOR_SKYBLUE;
    comeFrom = FROM_EMPTY;
    comeFromBackup = FROM_EMPTY;
    cancellType = CELL_NONE;
    flag = false;
    needRemove = false;
    // Only this reset drops effect; clear and initWithColor leave it.
    effect = false;
}

void BrickData::copy(const BrickData& source) {
    // Colour goes first: an empty one forces the origin to empty, and setComeFrom then restores
    // the source's own.
    setColorIndex(source.getColorIndex());
    setComeFrom(source.getComeFrom());
    cancellType = source.cancellType;
    flag = source.flag;
    needRemove = source.needRemove;
}
