#include "terminal/scroll_plan.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

#include "console/video_buffer.h"

namespace zyt {

namespace {

static_assert(sizeof(CellLook) == 2, "rows are compared and hashed as bytes");

// What a scroll costs besides the rows it brings in, in bytes, about:
// margins set and reset, a move, the line feeds.
constexpr int scrollOverhead = 20;
// With fewer rows changed than this, no scroll can be worth it.
constexpr int fewestChangedRows = 3;
// Rows counted from 1; index 0 holds the sums' start.
using PerRow = std::array<int, screenRows + 1>;

bool sameRow(std::span<const CellLook> a, std::span<const CellLook> b) {
    return std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

int cellsDiffering(std::span<const CellLook> a, std::span<const CellLook> b) {
    if (sameRow(a, b)) return 0;
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) ++count;
    return count;
}

// A row's cells as a number: rows that look alike have the same, so that
// rows are compared cell by cell only where their numbers agree.
std::uint64_t rowHash(std::span<const CellLook> row) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(row.data());
    const std::size_t size = row.size_bytes();
    std::uint64_t hash = 0x9E3779B97F4A7C15u;
    auto mix = [&](std::uint64_t word) {
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
        hash ^= hash >> 32;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        mix(word);
    }
    for (; i < size; ++i) mix(bytes[i] | 0x100u);
    return hash;
}

// The background (0-7) that most blank cells of the screen have.
int commonBlankBackground(ScreenRows screen) {
    std::array<int, 8> blanks{};
    for (CellLook cell : screen.cells)
        blanks[static_cast<std::size_t>(backgroundOf(cell.attr))] += cell.glyph == blankGlyph;
    return static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
}

// The cells of a row that a blank row in this background does not show.
int cellsOtherThanBlank(std::span<const CellLook> row, int background) {
    const CellLook blank = blankLook(background);
    int count = 0;
    for (CellLook cell : row) count += cell != blank;
    return count;
}

struct Region {
    int saved = INT_MIN;
    int top = 0;
    int bottom = 0;
};

// The sum of a row quantity over rows first..last, from its running sums.
int over(const PerRow& runningSum, int first, int last) {
    return runningSum[last] - runningSum[first - 1];
}

// Up by `distance`: rows top..bottom-distance take the rows below them,
// bottom-distance+1..bottom come in. Of the regions that save the most, the
// one with the first top, then the first bottom.
Region bestRegionUp(int rows, int distance, const PerRow& savedMoving,
                    const PerRow& savedBringingIn) {
    Region best;
    int bestTop = 1;  // of the tops so far, the one that leaves the most of savedMoving
    for (int bottom = distance + 1; bottom <= rows; ++bottom) {
        const int newTop = bottom - distance;
        if (savedMoving[newTop - 1] < savedMoving[bestTop - 1]) bestTop = newTop;
        const int saved = over(savedMoving, bestTop, bottom - distance) +
                          over(savedBringingIn, bottom - distance + 1, bottom);
        if (saved > best.saved || (saved == best.saved && bestTop < best.top))
            best = {saved, bestTop, bottom};
    }
    return best;
}

// Down by `distance`: rows top+distance..bottom take the rows above them,
// top..top+distance-1 come in. The same choice among equals.
Region bestRegionDown(int rows, int distance, const PerRow& savedMoving,
                      const PerRow& savedBringingIn) {
    // bestBottom[r]: of the rows from r on, the first that has the most of savedMoving.
    PerRow bestBottom{};
    bestBottom[static_cast<std::size_t>(rows)] = rows;
    for (int row = rows - 1; row >= 1; --row) {
        const int below = bestBottom[static_cast<std::size_t>(row + 1)];
        bestBottom[static_cast<std::size_t>(row)] =
            savedMoving[row] >= savedMoving[below] ? row : below;
    }
    Region best;
    for (int top = 1; top + distance <= rows; ++top) {
        const int bottom = bestBottom[static_cast<std::size_t>(top + distance)];
        const int saved = over(savedMoving, top + distance, bottom) +
                          over(savedBringingIn, top, top + distance - 1);
        if (saved > best.saved) best = {saved, top, bottom};
    }
    return best;
}

}  // namespace

std::optional<Scroll> planScroll(ScreenRows wanted, ScreenRows shown, bool blanksInBackground) {
    const int rows = wanted.rows(), width = wanted.width;
    if (rows < 2 || rows > screenRows || shown.rows() != rows || shown.width != width) return {};
    // cellsToWrite[r]: the cells row r needs written where it stands.
    PerRow cellsToWrite{};
    int changedRows = 0;
    // A changed row that holds cells no one can write (what the terminal
    // showed before the program) is worth a scroll however few rows changed.
    bool unwritableCells = false;
    for (int row = 1; row <= rows; ++row) {
        cellsToWrite[row] = cellsDiffering(wanted.row(row), shown.row(row));
        if (!cellsToWrite[row]) continue;
        ++changedRows;
        const auto cells = wanted.row(row);
        unwritableCells = unwritableCells ||
                          std::any_of(cells.begin(), cells.end(),
                                      [](CellLook cell) { return cell.glyph == unknownGlyph; });
    }
    if (changedRows < fewestChangedRows && !unwritableCells) return {};
    std::array<std::uint64_t, screenRows + 1> wantedHash{}, shownHash{};
    for (int row = 1; row <= rows; ++row) {
        wantedHash[row] = rowHash(wanted.row(row));
        shownHash[row] = rowHash(shown.row(row));
    }
    // Worked out at the first shift where a row lands.
    std::optional<int> background;
    // savedBringingIn[r]: the cells saved (negative: lost) by bringing in
    // rows 1..r, each written in full, or where blank right as it comes.
    PerRow savedBringingIn{};
    bool bringingInKnown = false;
    auto workOutBringingIn = [&] {
        if (blanksInBackground) background = commonBlankBackground(wanted);
        for (int row = 1; row <= rows; ++row) {
            const int toWrite =
                background ? cellsOtherThanBlank(wanted.row(row), *background) : width;
            savedBringingIn[row] = savedBringingIn[row - 1] + cellsToWrite[row] - toWrite;
        }
        bringingInKnown = true;
    };

    Region best{scrollOverhead, 0, 0};
    int bestShift = 0;
    PerRow savedMoving{};
    for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
        if (shift == 0) continue;
        // A row lands when the row it is moved from is just what it wants.
        auto lands = [&](int row) {
            const int from = row + shift;
            return from >= 1 && from <= rows && wantedHash[row] == shownHash[from] &&
                   sameRow(wanted.row(row), shown.row(from));
        };
        bool anyChangedRowLands = false;
        for (int row = 1; row <= rows && !anyChangedRowLands; ++row)
            anyChangedRowLands = cellsToWrite[row] && lands(row);
        if (!anyChangedRowLands) continue;
        if (!bringingInKnown) workOutBringingIn();
        // savedMoving[r]: the cells saved by moving rows 1..r, a row that
        // does not then show right counted as written in full.
        for (int row = 1; row <= rows; ++row)
            savedMoving[row] = savedMoving[row - 1] + cellsToWrite[row] - (lands(row) ? 0 : width);
        const int distance = shift > 0 ? shift : -shift;
        const Region region = shift > 0
                                  ? bestRegionUp(rows, distance, savedMoving, savedBringingIn)
                                  : bestRegionDown(rows, distance, savedMoving, savedBringingIn);
        if (region.saved > best.saved) {
            best = region;
            bestShift = shift;
        }
    }
    if (!bestShift) return {};
    return Scroll{best.top, best.bottom, bestShift, background};
}

void applyScroll(std::span<CellLook> shown, int width, const Scroll& scroll) {
    const CellLook broughtIn =
        scroll.background ? blankLook(*scroll.background) : CellLook{unknownGlyph, 0};
    auto row = [&](int r) { return shown.begin() + static_cast<std::ptrdiff_t>(r - 1) * width; };
    const int distance = scroll.shift > 0 ? scroll.shift : -scroll.shift;
    if (scroll.shift > 0) {
        for (int r = scroll.top; r <= scroll.bottom - distance; ++r)
            std::copy_n(row(r + distance), width, row(r));
        for (int r = scroll.bottom - distance + 1; r <= scroll.bottom; ++r)
            std::fill_n(row(r), width, broughtIn);
    } else {
        for (int r = scroll.bottom; r >= scroll.top + distance; --r)
            std::copy_n(row(r - distance), width, row(r));
        for (int r = scroll.top; r < scroll.top + distance; ++r)
            std::fill_n(row(r), width, broughtIn);
    }
}

}  // namespace zyt
