// Requests the server cannot take get an error answer, and the server keeps serving.

#include "ServerFixture.h"
#include "server/store/SqliteConnection.h"

#include <random>

using namespace servertest;

using RequestTest = ServerFixture;

// Sends broken, oversized, misdirected and random requests and expects a proper error answer to
// each. Most tests end by making a new guest, whose positive uid shows that the server survived
// the bad input. The feedback test differs: it also checks the stored row and what makes a form
// incomplete. No request here may end without an answer.
TEST_F(RequestTest, MalformedBodiesGetErrcodeOne) {
    auto phone = client("phone-1");
    const std::string paths[] = {"logintest29.action", "uploadscore28.action",
                                 "getmyworldsortbypage26.action", "userfeedbacksave.action"};
    // The explicit length 12 keeps the zero byte and what follows it; without it the string would
    // end after "ptcode=a".
    const std::string bodies[] = {
        "ptcode=%zz", "ptcode", "=x", "ptcode=1&ptcode=2", std::string("ptcode=a\0b&%", 12),
        "&&&", "level=1&"};
    for (const std::string& path : paths) {
        for (const std::string& body : bodies) {
            HttpAnswer answer = phone->post(path, body);
            EXPECT_EQ(answer.status, 200) << path;
            // Decoding comes before the product code check: "ptcode=1&ptcode=2" gives 1 for the
            // repeated name, not 2 for a wrong code.
            EXPECT_EQ(answer.errcode(), 1) << path << " with " << body;
        }
    }
    EXPECT_GT(phone->newGuest("Still Serving"), 0);
}

TEST_F(RequestTest, BrokenMultipartBodiesGetAnErrorAnswer) {
    auto phone = client("phone-1");
    const std::string type = "multipart/form-data; boundary=XyZ";
    // An array, so that its size is known despite the zero byte in the picture data. The "- 1"
    // below drops only the terminating zero.
    static const char withZero[] = "--XyZ\r\nContent-Disposition: form-data; name=\"img\"; "
                                   "filename=\"a\"\r\n\r\n\0\xFF\r\n--XyZ--";
    const std::string bodies[] = {
        "",
        "garbage without any boundary",
        "--XyZ\r\nContent-Disposition: form-data; name=\"img\"\r\n\r\nno end",
        "--XyZ\r\nno headers end",
        "--XyZ\r\nContent-Disposition: form-data; name=\"uuid\"\r\n\r\n1\r\n--XyZ--\r\n",
        std::string(withZero, sizeof withZero - 1),
    };
    for (const std::string& body : bodies) {
        HttpAnswer upload = phone->post("fbuploadimg27.action", body, type);
        // Which error comes back is left open; it only has to be one, and in JSON.
        EXPECT_NE(upload.errcode(), 0) << body;
        EXPECT_NE(upload.errcode(), -1) << "an error answer in JSON: " << upload.body;
        // The login takes plain forms, so the same multipart bodies must fail there too.
        HttpAnswer login = phone->post("logintest29.action", body, type);
        EXPECT_NE(login.errcode(), 0);
    }
    EXPECT_GT(phone->post("fbuploadimg27.action", "x", "multipart/form-data").errcode(), 0)
        << "no boundary";
    EXPECT_GT(phone->newGuest("Still Serving"), 0);
}

TEST_F(RequestTest, BodiesOverTheLimitAreRefusedWithoutBeingRead) {
    auto phone = client("phone-1");
    // 7 + 9000 = 9007 bytes.
    std::string huge = "ptcode=" + std::string(9000, 'a');
    HttpAnswer answer = phone->post("logintest29.action", huge);
    // Unlike a bad parameter, an oversized body changes the HTTP status too, and the JSON errcode
    // is 7.
    EXPECT_EQ(answer.status, 413);
    EXPECT_EQ(answer.errcode(), 7);
    std::string enormous(3 * 1024 * 1024, 'b');
    // Nobody is logged in here, yet the answer is 413: the size is judged before the session.
    HttpAnswer upload = phone->uploadPicture(1, enormous);
    EXPECT_EQ(upload.status, 413);
    EXPECT_GT(phone->newGuest("Still Serving"), 0);
}

TEST_F(RequestTest, UnknownPathsAndMethods) {
    auto phone = client("phone-1");
    HttpAnswer unknown = phone->post("deleteuser.action", "ptcode=x");
    EXPECT_EQ(unknown.status, 404);
    // An unknown action still answers in JSON, not only with the 404.
    EXPECT_EQ(unknown.errcode(), 4);
    // Only the folder before "/services/" is free; an extra one after it makes the path unknown.
    EXPECT_EQ(phone->post("sub/logintest29.action", "").status, 404);
    EXPECT_EQ(phone->get(phone->baseUrl() + "logintest29.action").status, 404)
        << "actions are POSTs";
    EXPECT_EQ(phone->get("http://127.0.0.1:" + std::to_string(port()) + "/").status, 404);
    // Any folder before "/services/" serves the actions, as the development address has one.
    auto other = std::make_unique<GameClient>(port(), "phone-2");
    HttpAnswer prefixed = other->post("../TAVO/services/getmyworldsortbypage26.action",
                                      "ptcode=" + std::string(kProductCode) +
                                          "&level=1&p=1&max=5&uuid=0&scoreOrder=false");
    // Errcode 0 shows that the action itself ran, because an unknown path would have given 4.
    EXPECT_EQ(prefixed.errcode(), 0) << prefixed.body;
}

TEST_F(RequestTest, FeedbackIsKeptWhenComplete) {
    auto phone = client("phone-1");
    // These parameter names contain a dot and must match as a whole. No login comes first, so
    // feedback is accepted without a session.
    std::map<std::string, std::string> form = {{"feedback.ptcode", kProductCode},
                                               {"feedback.fkcontent", "Level 3 is hard & fun"},
                                               {"feedback.imei", "phone-1"},
                                               {"feedback.phonetype", "2"}};
    EXPECT_EQ(phone->action("userfeedbacksave.action", form).errcode(), 0);
    {
        auto kept = databaseRows("SELECT content, device_hash, phone_type FROM feedback");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0][0], "Level 3 is hard & fun");
        EXPECT_EQ(kept[0][1].size(), 64u) << "the device id is kept as its digest";
        EXPECT_EQ(kept[0][1].find("phone-1"), std::string::npos);
        EXPECT_EQ(kept[0][2], "2");
    }
    // Each variant starts from a copy of the accepted form and differs in one field.
    auto missing = form;
    missing.erase("feedback.fkcontent");
    EXPECT_EQ(phone->action("userfeedbacksave.action", missing).errcode(), 1);
    auto wrong = form;
    wrong["feedback.ptcode"] = "20260101ZZZZ";
    EXPECT_EQ(phone->action("userfeedbacksave.action", wrong).errcode(), 2);
    auto longText = form;
    // Content that is too long gets 7, the same code as an oversized body.
    longText["feedback.fkcontent"] = std::string(2500, 'x');
    EXPECT_EQ(phone->action("userfeedbacksave.action", longText).errcode(), 7);
}

TEST_F(RequestTest, RandomBodiesOnEveryPathGetAJsonAnswer) {
    auto phone = client("phone-1");
    phone->newGuest("Fuzz"); // a session, so that handlers behind the session check run too
    const std::string paths[] = {"logintest29.action", "logintest26.action",
                                 "loginbingfb.action", "uploadscore28.action",
                                 "uploadendless.action", "getendlessscore.action",
                                 "getscore27.action", "getmyworldsortbypage26.action",
                                 "getsortbylevel.action", "fbuploadimg27.action",
                                 "userfeedbacksave.action"};
    // Bodies made of the characters that matter to the decoder, and real parameter names.
    const std::string pieces[] = {
        "=", "&", "%", "%2", "%41", "+", "ptcode",
        kProductCode, "uuid", "1", "-1", "level", "score", "p",
        "max", "0", "imei", "username", "\xFF", "modal", "99999999999999999999"};
    // mt19937 gives the same sequence for a seed on every platform, so a failing body can be
    // reproduced.
    std::mt19937 random(1234);
    for (const std::string& path : paths) {
        for (int i = 0; i < 40; ++i) {
            std::string body;
            // 0 to 15 pieces; 0 gives an empty body.
            int count = static_cast<int>(random() % 16);
            for (int k = 0; k < count; ++k)
                body += pieces[random() % std::size(pieces)];
            HttpAnswer answer = phone->post(path, body);
            // Any errcode from 0 up will do, since a random body may happen to be valid. The 11
            // paths with 40 bodies each make 440 requests.
            EXPECT_GE(answer.errcode(), 0) << path << " with " << body << ": " << answer.body;
        }
    }
    EXPECT_GT(phone->newGuest("Still Serving"), 0);
}
