#pragma once
// One cell reached by a cancellation sweep, in the order the sweep cancelled it. Lives only
// for the step that produced it.

struct RowCol {
    int row = 0;
    int col = 0;
};
