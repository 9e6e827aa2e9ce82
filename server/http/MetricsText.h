#pragma once
// Figures written in the Prometheus text format, the format the operator's scraper reads:
// "# HELP" and "# TYPE" lines, then one sample a line.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gameserver {

class MetricsText {
public:
    // Starts a family: type is "counter", "gauge" or "histogram".
    void family(std::string_view name, std::string_view type, std::string_view help);
    // One sample; labels as written inside the braces (`action="x",status="200"`), or empty.
    void sample(std::string_view name, std::string_view labels, double value);
    // A histogram's samples from per-bucket (not cumulative) counts, one more count than bounds
    // (the last counts above every bound), and the sum of the observed values.
    void histogram(std::string_view name, std::string_view labels, std::span<const double> bounds,
                   std::span<const std::uint64_t> counts, double sum);

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace gameserver
