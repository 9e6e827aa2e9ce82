#pragma once
// The desktop's analytics back end: every event and bonus the game reports becomes one JSON
// object on its own line, appended to a file (by default "analytics.jsonl" in the writable
// directory). Each line is written whole and the file closed again, so a crash loses at most
// the line being written and other programs can read the file while the game runs.
//
// Lines:  {"time":<seconds>,"type":"event","id":"GameOver","label":"345"}   (label null if none)
//         {"time":<seconds>,"type":"bonus","coin":1.0,"source":1}
//         {"time":<seconds>,"type":"bonus","item":"bomb","amount":2,"price":1.0,"source":3}
// The time is the engine clock's, in seconds.

#include <optional>
#include <string>

class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string path);
    const std::string& path() const { return path_; }

    void event(const std::optional<std::string>& id, const std::optional<std::string>& label);
    void coinBonus(double coin, int source);
    void itemBonus(const std::string& item, int amount, double price, int source);

private:
    // Appends the line and a newline; a failure is logged, never fatal.
    void append(const std::string& line);

    std::string path_;
};
