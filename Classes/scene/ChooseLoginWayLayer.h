#pragma once
// The pop-up that asks how to log in before the world rank can be shown: with Facebook or as a
// guest. The guest way opens the name pop-up; the Facebook way starts a login through the
// login logic layer and, when the server accepts it, uploads the best score and opens the rank
// board. A touch outside the panel closes the pop-up; every touch is swallowed while it shows.
// Main thread only.

#include "scene/LoginLogicLayer.h"

#include "engine/core/Layer.h"
#include "engine/ui/ImageView.h"

class ChooseLoginWayLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ChooseLoginWayLayer)
    bool init() override;

    // The click handler of "facebookBtn" and "guestBtn".
    void buttonCallback(engine::Ref* sender);
    // What the Facebook login's logic layer reports: on success, upload the best score and
    // open the rank board. Static: it runs after this pop-up has closed.
    static void onLoginLogicCallback(ENMUILOGINLOGIC result);

private:
    engine::ui::ImageView* bgImage = nullptr; // the layout's "bg": the panel's area
};
