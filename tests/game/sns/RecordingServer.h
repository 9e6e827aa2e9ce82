#pragma once
// A stand-in game server on loopback that records every request (path and decoded form
// fields, in order of arrival) and answers each action path with the JSON the test gave
// (default: {"errcode":0}). Points the client's main base URL at itself.

#include "LoopbackServers.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

// One part of a multipart form.
struct RecordedPart {
    std::string content;
    std::string fileName;
    std::string contentType;
};

struct RecordedRequest {
    std::string action; // the path after "/services/"
    std::string body;   // the raw form body
    std::map<std::string, std::string> fields;
    // The parts of a multipart form, by name.
    std::map<std::string, RecordedPart> parts;
    std::string cookie; // the Cookie header
};

class RecordingServer {
public:
    RecordingServer();
    // The answer to an action path, with a status.
    void answer(const std::string& action, const std::string& body, int status = 200);
    // Answers of the action path set this cookie ("name=value").
    void setCookie(const std::string& action, const std::string& cookie);
    // Served to GET "/pic/<name>"; any other picture name is 404.
    void picture(const std::string& name, const std::string& bytes);
    // The answer waits this long.
    void delay(const std::string& action, int milliseconds);
    void start();
    std::vector<RecordedRequest> requests();
    std::vector<std::string> actions();
    int pictureGets();
    std::string baseUrl() const { return server_.url("/services/"); }
    std::string url(const std::string& path) const { return server_.url(path); }
    nettest::LoopbackHttpServer& http() { return server_; }

private:
    std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, std::pair<int, std::string>> answers_;
    std::map<std::string, int> delays_;
    std::map<std::string, std::string> cookies_;
    std::map<std::string, std::string> pictures_;
    int pictureGets_ = 0;
    nettest::LoopbackHttpServer server_;
};
