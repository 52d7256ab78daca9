/*
 * Builds one line of JSON from the run table, in the table's order, turning each row's enum values
 * into words.
 */
#include "tools/rules_report.h"

#include "game/run_kinds.h"

namespace huestack::sim {

namespace {

std::string_view DirectionName(RunDirection direction) {
    switch (direction) {
    case RunDirection::Diagonal:
        return "diagonal";
    case RunDirection::Horizontal:
        return "horizontal";
    case RunDirection::Vertical:
        return "vertical";
    }
    return "?";
}

// Any counter but ThreeInARow comes out as "four".
std::string_view CounterName(RunCounter counter) { return counter == RunCounter::ThreeInARow ? "three" : "four"; }

}  // namespace

std::string FormatRules() {
    std::string text = "{\"block\":" + std::to_string(kPoints.Block) + ",\"kinds\":[";
    for (const RunKindRow& row : kRunKindRows) {
        // Compares addresses, so `row` must stay a reference: a copy would put a comma before the
        // first object too.
        if (&row != &kRunKindRows.front()) text += ',';
        text += "{\"name\":\"";
        // Goes in unescaped, so a name must hold no double quote or backslash.
        text += row.name;
        text += "\",\"direction\":\"";
        text += DirectionName(row.direction);
        text += "\",\"length\":" + std::to_string(row.length) + ",\"points\":" + std::to_string(row.points) +
                ",\"counter\":\"";
        text += CounterName(row.counter);
        text += "\"}";
    }
    return text + "]}\n";
}

}  // namespace huestack::sim
