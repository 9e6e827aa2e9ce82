// Player pictures: uploaded as the game's client sends them, listed as the player's "img",
// downloaded back byte for byte.

#include "ServerFixture.h"

using namespace servertest;

using PictureTest = ServerFixture;

// Uploads pictures over HTTP, follows the address the server hands out and compares the downloaded
// bytes and content type with what was sent. The address appears in the upload answer, in the rank
// rows and in the login answer, and it changes with each upload. The second test covers refused
// uploads and addresses with no picture behind them.
TEST_F(PictureTest, UploadedPictureIsListedAndDownloaded) {
    auto phone = client("phone-1");
    int uid = phone->newGuest("Pia");
    // Only players with a score are on the board, and the rank page is read below.
    ASSERT_EQ(phone->uploadScore(uid, 1, 10).errcode(), 0);
    HttpAnswer upload = phone->uploadPicture(uid, tinyPng());
    ASSERT_EQ(upload.errcode(), 0) << upload.body;
    std::string address = (*upload.statusMember())["img"].GetString();
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the address open.
    EXPECT_EQ(address.rfind(phone->baseUrl() + "picture/" + std::to_string(uid), 0), 0u) << address;

    HttpAnswer page = phone->rankPage(1, 1, 50);
    EXPECT_EQ(std::string((*page.statusMember())[0]["img"].GetString()), address);

    // This client never logs in: downloading a picture needs no session.
    auto viewer = client("phone-2");
    HttpAnswer download = viewer->get(address);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.body, tinyPng());
    EXPECT_EQ(download.contentType, "image/png");

    // A second upload is a new address, so the game fetches the new picture.
    ASSERT_EQ(phone->uploadPicture(uid, tinyJpegHeader()).errcode(), 0);
    // The login answer gives the picture's address in "img", where a player without a picture has
    // the head number.
    std::string newAddress = (*phone->guestLogin("Pia", uid).statusMember())["img"].GetString();
    EXPECT_NE(newAddress, address);
    HttpAnswer second = viewer->get(newAddress);
    EXPECT_EQ(second.body, tinyJpegHeader());
    EXPECT_EQ(second.contentType, "image/jpeg");
}

TEST_F(PictureTest, RefusesOtherSessionsNonPicturesAndMissingOnes) {
    auto owner = client("phone-1");
    auto other = client("phone-2");
    int uid = owner->newGuest("Pia");
    other->newGuest("Oz");
    // Oz has a valid session, but for another uid, hence errcode 6.
    EXPECT_EQ(other->uploadPicture(uid, tinyPng()).errcode(), 6);
    EXPECT_EQ(owner->uploadPicture(uid, "<html>not a picture</html>").errcode(), 1);
    // One byte over 1 MiB.
    EXPECT_EQ(owner->uploadPicture(uid, std::string(1024 * 1024 + 1, '\xFF')).errcode(), 7);
    EXPECT_EQ(owner->post("fbuploadimg27.action", "uuid=1").errcode(), 1) << "not multipart";

    // Each upload above was refused, so Pia has no picture to serve.
    EXPECT_EQ(other->get(owner->baseUrl() + "picture/" + std::to_string(uid)).status, 404);
    EXPECT_EQ(other->get(owner->baseUrl() + "picture/abc").status, 404);
    EXPECT_EQ(other->get(owner->baseUrl() + "picture/999").status, 404);
}
