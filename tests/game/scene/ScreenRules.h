#pragma once
// The rules every screen of the game keeps, checked on the node tree as it is drawn:
//   - a label's letters stay inside the screen and inside the picture they are written on (a
//     button, a panel, a badge centred under them), and a label with a fixed box holds all its
//     lines;
//   - no visible node lies wholly outside the screen (unless a clipping list hides it);
//   - no two labels of one layer overlap;
//   - no label's letters lie over a touchable node it does not belong to (a button, a text
//     field, a list): a count running under a button reads as the button's and the button
//     hides it. A label written on a picture drawn over the touchable node (a pop-up over a
//     panel) is on that picture, not on the node below.
// "Letters" are the inked pixels of the label's picture, not its box: a message fitted to a
// wide box may leave the box's edges empty. Invisible nodes and fully faded ones are skipped.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace screenrules {

// Every broken rule under the root (usually the running scene), one line each, naming the nodes
// by their names and texts. Empty when the screen is fine.
std::vector<std::string> check(engine::Node* root, const engine::Size& screen);

// The broken rules of the screens a test walks through, each line led by the screen's name.
class Report {
public:
    // Checks the Director's running scene on its visible size, as the screen of the name.
    void check(const std::string& screen);
    int screens() const { return screens_; }
    bool clean() const { return faults_.empty(); }
    // Every fault, one an indented line, for a failure message.
    std::string text() const;

private:
    std::vector<std::string> faults_;
    int screens_ = 0;
};

} // namespace screenrules
