#pragma once
// The picture of one grid cell, and of the player's shoot brick. It shows the cell's colour,
// lays a small sign over special cells, follows its BrickData on every redraw, can drag a
// motion streak while it flies, and can be drawn in grey. It holds no game rules: colour,
// cell type and origin are read from its BrickData, which the grid model decides.
//
// Frames come from the sprite-frame cache ("color_%d.png" for grid bricks,
// "color_shoot_%d.png" for the shoot brick, the sign frames "ui_*.png"); the playing scene
// loads the atlases before any brick is made. The trail's texture is the loose picture file
// "color_%d.png" on the search path.
//
// Ownership: a reference-counted engine node; the create functions hand it out autoreleased,
// or return null when the frame is missing. The BrickData is not owned. The sign is a child;
// the trail belongs to the node it was added to. Main thread only.

#include "entity/BrickData.h"

#include "engine/scene/MotionStreak.h"
#include "engine/scene/Sprite.h"

#include <string>

class Brick : public engine::Sprite {
public:
    // A brick showing the cell: body "color_shoot_%d.png" for the shoot brick in the aimed
    // shooting mode (Constant::OPERATION_TYPE 1), "color_%d.png" otherwise. Null, with the
    // line "Invalid spriteFrameName: ..." in the assertion log, when the frame is missing.
    static Brick* createWithData(BrickData* data, bool isShootBrick);
    // A brick from the frame, scaled to Constant::BRICKWIDTH x BRICKHEIGHT, anchored at its
    // lower-left corner, hidden when the cell has no colour. Null when the frame is missing.
    static Brick* createWithSpriteFrame(engine::SpriteFrame* frame, BrickData* data,
                                        bool isShootBrick);
    // The flying copy of a shot: the source's current frame and cell, row, column and colour;
    // never a shoot brick itself.
    static Brick* createWithBrick(Brick* source);
    // Shows the grid brick picture of its colour. The flying copy of a shot wears it: the shoot
    // picture's cue shapes are drawn for the wide bar at the bottom and come out as thin
    // spikes at a brick's size.
    void showGridBody();

    // Plain stores: none of these changes the picture.
    virtual int getColorIndex() const { return colorIndex_; }
    virtual void setColorIndex(int color) { colorIndex_ = color; }
    virtual int getCellType() const { return cellType_; }
    virtual void setCellType(int type) { cellType_ = type; }
    virtual bool getIsShootBrick() const { return isShootBrick_; }
    virtual void setIsShootBrick(bool shoot) { isShootBrick_ = shoot; }
    virtual int getShootIndex() const { return shootIndex_; }
    virtual void setShootIndex(int shot) { shootIndex_ = shot; }

    int getRowIndex() const { return rowIndex_; }
    void setRowIndex(int row) { rowIndex_ = row; }
    int getColIndex() const { return colIndex_; }
    // Stored modulo Constant::INIT_COL.
    void setColIndex(int col);

    // Binds the brick to a cell (null hides it) and brings the picture up to date: hidden for
    // a cell without colour; the body frame changes only when the colour did, the sign frame
    // only when the cell type did (or for a multicolour cell, whose sign flickers).
    void setData(BrickData* data);
    BrickData* getData() const { return data_; }

    // The shoot brick takes a new random colour of the player's colour set, and the energy
    // bar of the running game takes its new frame.
    void updateSelfByColor();
    // Creates the sign child (once, at creation).
    void addCellTypeSign();
    // The sign frame for the cell's current type; null for a type without a sign picture.
    engine::SpriteFrame* getCancellIconFrame();
    // The sign frame name for a cell type; "" for a type without one. A multicolour cell's
    // name is chosen by the caller (it flickers).
    static std::string signFrameName(int cellType);
    engine::Sprite* getCellTypeSign() const { return cellTypeSign_; }

    // Starts a trail behind the brick, added to parent, and keeps it on the brick each frame.
    void setMotionStreak(engine::Node* parent);
    engine::MotionStreak* getMotionStreak() const { return motionStreak_.get(); }
    void update(float dt) override;

    // Greyscale drawing of the body and the sign, and back.
    void setSelfGray();
    void removeGray();

    // Prefer the create functions.
    Brick() = default;

private:
    // The sign is hidden for the shoot brick, a player's or an empty cell, and the ordinary
    // and horizontal kinds.
    void applySignVisibility();

    int colorIndex_ = 0;
    int cellType_ = BrickData::CELL_NONE;
    bool isShootBrick_ = false;
    int shootIndex_ = 0;
    int rowIndex_ = 0;
    int colIndex_ = 0;
    BrickData* data_ = nullptr;
    engine::Sprite* cellTypeSign_ = nullptr;
    engine::RefPtr<engine::MotionStreak> motionStreak_;
    float multicolorTimer_ = 0.0f;
};
