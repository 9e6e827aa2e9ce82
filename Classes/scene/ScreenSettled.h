#pragma once
// Whether a screen has settled: no action of its tree that ends by itself is still running (a
// panel growing, rows fading in, a pop-up) and no counting number is still counting. Endless
// actions (a spinner, a pulsing hint) do not count. A screenshot waits for this, so it shows what
// the player looks at once the screen is still.

namespace engine {
class Node;
}

bool screenSettled(engine::Node* root);
