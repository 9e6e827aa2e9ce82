/*
 * Serves scripted answers over HTTP while keeping a record of what the client sent. The test
 * thread fills the maps of answers, delays, cookies and pictures by name, and the route handlers
 * look them up on the server's threads for each request. One mutex guards these maps, the request
 * list and the picture counter, so a test can change an answer or read the record while requests
 * are running.
 */
#include "RecordingServer.h"

#include "tavosns/SNSSettings.h"

#include <chrono>
#include <thread>

RecordingServer::RecordingServer() = default;

// A second call for the same action replaces the first, and takes effect from the next request,
// since the handler looks the answer up each time.
void RecordingServer::answer(const std::string& action, const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[action] = {status, body};
}

void RecordingServer::delay(const std::string& action, int milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    delays_[action] = milliseconds;
}

void RecordingServer::setCookie(const std::string& action, const std::string& cookie) {
    std::lock_guard<std::mutex> lock(mutex_);
    cookies_[action] = cookie;
}

void RecordingServer::start() {
    // Both routes are registered before the server starts, and the client gets the address last,
    // so its first request already finds them.
    server_.server().Post(
        "/services/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
            RecordedRequest recorded;
            recorded.action = request.matches[1];
            recorded.body = request.body;
            // A field name sent more than once keeps only its last value, because the map is
            // assigned by key.
            for (const auto& [name, value] : request.params)
                recorded.fields[name] = value;
            for (const auto& [name, part] : request.files)
                recorded.parts[name] = RecordedPart{part.content, part.filename, part.content_type};
            recorded.cookie = request.get_header_value("Cookie");
            int wait = 0;
            std::string cookie;
            std::pair<int, std::string> reply{200, "{\"errcode\":0}"};
            {
                // The lock covers only the recording and the lookups, whose results are copied
                // out. Were it held through the sleep below, one delayed action would stall other
                // requests and the test's own calls.
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the wait, so a test can see a request whose answer is still
                // pending.
                requests_.push_back(recorded);
                if (auto found = answers_.find(recorded.action); found != answers_.end())
                    reply = found->second;
                if (auto found = delays_.find(recorded.action); found != delays_.end())
                    wait = found->second;
                if (auto found = cookies_.find(recorded.action); found != cookies_.end())
                    cookie = found->second;
            }
            if (!cookie.empty()) response.set_header("Set-Cookie", cookie + "; Path=/; HttpOnly");
            if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            response.status = reply.first;
            response.set_content(reply.second, "application/json");
        });
    server_.server().Get("/pic/(.*)",
                         [this](const httplib::Request& request, httplib::Response& response) {
                             std::lock_guard<std::mutex> lock(mutex_);
                             // Counted before the lookup, so requests that end in 404 are
                             // included.
                             ++pictureGets_;
                             auto found = pictures_.find(request.matches[1]);
                             if (found == pictures_.end()) {
                                 response.status = 404;
                                 return;
                             }
                             response.set_content(found->second, "image/jpeg");
                         });
    server_.start();
    CSNSSettings::getInstance().setMainUrl(baseUrl());
}

std::vector<RecordedRequest> RecordingServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, which later requests do not change.
    return requests_;
}

std::vector<std::string> RecordingServer::actions() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> list;
    for (const RecordedRequest& request : requests_)
        list.push_back(request.action);
    return list;
}

void RecordingServer::picture(const std::string& name, const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_[name] = bytes;
}

int RecordingServer::pictureGets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return pictureGets_;
}
