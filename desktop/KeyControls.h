#pragma once
// Keyboard play for the desktop game: keys 1 to 4 tap the columns, the up arrow swipes up over
// the column tapped last (firing the skill when the energy bar is full), P or Escape presses
// the pause button. Only the playing scene listens; elsewhere the keys do nothing.

namespace desktop {

class KeyControls {
public:
    enum class Action { TapColumn,
                        SwipeUp,
                        Pause,
                        None };
    struct Command {
        Action action = Action::None;
        int column = 0; // for TapColumn
    };

    // The command of an SDL key code.
    static Command commandForKey(int keyCode);

    // Carries the command out on the playing scene; false when there is no game to take it.
    bool perform(const Command& command);
    int lastColumn() const { return lastColumn_; }

private:
    int lastColumn_ = 0;
};

} // namespace desktop
