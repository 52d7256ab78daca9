#include "long_game_player.h"

#include <algorithm>
#include <limits>

namespace huestack::reliability {

namespace {

using Well = LongGamePlayer::Well;

int ColourIndexOf(const CellText& cell) {
    for (int i = 1; i <= kColourCount; ++i) {
        if (cell == CellText(kBlockColourTexts[i])) return i;
    }
    return 0;
}

// The row a block dropped into `col` comes to rest on; -1 when the column is
// full up to row 1, where the block could not leave row 0.
int RestingRow(const Well& well, int col) {
    int row = 0;
    while (row + 1 < kRows && well[col][row + 1] == 0) ++row;
    return row == 0 ? -1 : row;
}

// Empties every run of three and lets the rest fall, until nothing more
// goes; returns how many cells were emptied.
int Settle(Well& well) {
    int emptied = 0;
    for (int pass = 0; pass < 8; ++pass) {
        std::array<std::array<bool, kRows>, kColumns> gone{};
        bool any = false;
        constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
        for (int col = 0; col < kColumns; ++col) {
            for (int row = 0; row < kRows; ++row) {
                const int colour = well[col][row];
                if (colour == 0) continue;
                for (const auto& step : kSteps) {
                    const int c2 = col + 2 * step[0], r2 = row + 2 * step[1];
                    if (c2 < 0 || c2 >= kColumns || r2 < 0 || r2 >= kRows) continue;
                    if (well[col + step[0]][row + step[1]] != colour || well[c2][r2] != colour) continue;
                    gone[col][row] = gone[col + step[0]][row + step[1]] = gone[c2][r2] = true;
                    any = true;
                }
            }
        }
        if (!any) break;
        for (int col = 0; col < kColumns; ++col) {
            int to = kRows - 1;
            for (int row = kRows - 1; row >= 0; --row) {
                if (gone[col][row]) {
                    ++emptied;
                    continue;
                }
                if (well[col][row] != 0) well[col][to--] = well[col][row];
            }
            while (to >= 0) well[col][to--] = 0;
        }
    }
    return emptied;
}

// Lower is better: tall stacks, and a tall stack most of all, are what end
// a game; neighbours of one colour are runs in the making.
double Badness(const Well& well) {
    double badness = 0;
    int tallest = 0;
    for (int col = 0; col < kColumns; ++col) {
        int height = 0;
        while (height < kRows && well[col][kRows - 1 - height] != 0) ++height;
        tallest = std::max(tallest, height);
        badness += height * height;
        for (int row = kRows - height; row + 1 < kRows; ++row) {
            if (well[col][row] == well[col][row + 1]) badness -= 2;
            if (col + 1 < kColumns && well[col][row] == well[col + 1][row]) badness -= 1;
        }
    }
    return badness + (tallest > 11 ? 400.0 * (tallest - 11) : 0.0);
}

// The well after dropping `colour` into `col`, or false when it cannot go there.
bool Place(Well& well, int col, int colour) {
    const int row = RestingRow(well, col);
    if (row < 0) return false;
    well[col][row] = colour;
    Settle(well);
    return true;
}

// The best badness reachable by placing colours[depth...] one after another.
double Best(const Well& well, const std::vector<int>& colours, std::size_t depth) {
    if (depth == colours.size()) return Badness(well);
    double best = 1e9;
    for (int col = 0; col < kColumns; ++col) {
        Well next = well;
        if (Place(next, col, colours[depth])) best = std::min(best, Best(next, colours, depth + 1));
    }
    return best;
}

}  // namespace

Well LongGamePlayer::Read(const huestack::Well& well) {
    Well colours{};
    for (int col = 0; col < kColumns; ++col) {
        for (int row = 0; row < kRows; ++row) colours[col][row] = ColourIndexOf(well.Board()[col][row]);
    }
    return colours;
}

int LongGamePlayer::BestColumn(const Well& well, const std::vector<int>& colours) {
    int chosen = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int col = 0; col < kColumns; ++col) {
        Well after = well;
        if (!Place(after, col, colours[0])) continue;
        const double value = Best(after, colours, 1);
        if (value < best) {
            best = value;
            chosen = col;
        }
    }
    return chosen;
}

int LongGamePlayer::ChooseColumn(const huestack::Well& well, const Block& falling) {
    const auto* drawn = std::find(kBlockColours.begin() + 1, kBlockColours.end(), falling.FillColor);
    std::vector<int> colours{static_cast<int>(drawn - kBlockColours.begin())};
    // Each spawn draws its column, then its colour.
    SeededRandom ahead = source_;
    for (int k = 1; k < lookahead_; ++k) {
        ahead.Draw();
        colours.push_back(std::clamp(static_cast<int>(ahead.Draw() * kColourCount), 0, kColourCount - 1) + 1);
    }
    return BestColumn(Read(well), colours);
}

}  // namespace huestack::reliability
