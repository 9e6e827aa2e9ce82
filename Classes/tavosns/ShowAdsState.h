#pragma once
// What the current video advert is for: who asked for it and what it pays when it ends.

// Where an advert request came from: 1 the start value, 2 the end-of-game layer.
// What it pays: 1 double the coins of the game, 2 the advert award of coins, 3 a continue,
// 4 nothing (the start value).
struct _ShowAdsState {
    int _AdsSource = 0;
    int _AdsAwardType = 0;

    // Back to the start values: source 1, award type 4.
    void reset() {
        _AdsSource = 1;
        _AdsAwardType = 4;
    }
};
