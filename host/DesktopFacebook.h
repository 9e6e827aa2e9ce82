#pragma once
// Facebook on the desktop: there is no Facebook SDK here, so the host activity's Facebook
// methods answer as a phone without a Facebook account would. A login is answered on the next
// frame with an empty result, which the game reads as a failed login ("Connected Fail"), and
// the player can go on as a guest; the player is never logged in; requests, shares and
// invitations are logged and dropped.

class JavaMethodTable;

// Adds the Facebook methods of the host activity to the desktop host's table.
void defineDesktopFacebook(JavaMethodTable& methods);
