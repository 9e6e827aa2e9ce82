/*
 * Builds a metrics page by appending to one growing string, so lines come out in the order of the
 * calls and a family's header has to be written before its samples. Histograms are reduced to
 * ordinary samples, which keeps number and label formatting in one place.
 */
#include "server/http/MetricsText.h"

#include <cstdio>

namespace gameserver {

namespace {

// Seventeen significant digits let a double be read back exactly; 0.1 comes out as
// 0.10000000000000001.
std::string number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

} // namespace

void MetricsText::family(std::string_view name, std::string_view type, std::string_view help) {
    text_.append("# HELP ").append(name).append(" ").append(help).append("\n");
    text_.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void MetricsText::sample(std::string_view name, std::string_view labels, double value) {
    text_.append(name);
    if (!labels.empty()) text_.append("{").append(labels).append("}");
    text_.append(" ").append(number(value)).append("\n");
}

void MetricsText::histogram(std::string_view name, std::string_view labels, std::span<const double> bounds,
                            std::span<const std::uint64_t> counts, double sum) {
    const std::string prefix = labels.empty() ? std::string() : std::string(labels) + ",";
    const std::string bucket = std::string(name) + "_bucket";
    // The running total makes the buckets cumulative: bounds {1, 5} with counts {2, 3, 4} give 2,
    // 5 and, for +Inf, 9, which is also _count.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < bounds.size() && i < counts.size(); ++i) {
        total += counts[i];
        sample(bucket, prefix + "le=\"" + number(bounds[i]) + "\"", static_cast<double>(total));
    }
    if (counts.size() > bounds.size()) total += counts[bounds.size()];
    sample(bucket, prefix + "le=\"+Inf\"", static_cast<double>(total));
    sample(std::string(name) + "_sum", labels, sum);
    sample(std::string(name) + "_count", labels, static_cast<double>(total));
}

} // namespace gameserver
