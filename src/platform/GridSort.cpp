/*
 * Computes row positions for an ascending column sort by parsing each key once into an optional
 * number, then sorting positions by number, text and id.
 */
#include "platform/GridSort.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace platform {

std::vector<std::size_t> AscendingOrder(const QStringList& keys, const std::vector<qint64>& ids)
{
    struct Key {
        std::optional<double> number;
        QString text;
    };
    std::vector<Key> read;
    read.reserve(static_cast<std::size_t>(keys.size()));
    for (const QString& text : keys) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        read.push_back({ok ? std::optional<double>(value) : std::nullopt, text});
    }
    std::vector<std::size_t> order(read.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Key& x = read[a];
        const Key& y = read[b];
        // Numbers come first and sort by value, so keys "10", "9", "b", "a" sort as "9", "10",
        // "a", "b".
        if (x.number.has_value() != y.number.has_value())
            return x.number.has_value();
        if (x.number && *x.number != *y.number)
            return *x.number < *y.number;
        if (!x.number) {
            const int order = x.text.compare(y.text);
            if (order != 0)
                return order < 0;
        }
        // Equal numbers or equal texts are ordered by id, which makes the result repeatable.
        return ids.at(a) < ids.at(b);
    });
    return order;
}

} // namespace platform
