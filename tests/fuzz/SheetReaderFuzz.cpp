// Feeds arbitrary bytes to the spreadsheet reader (libzip + pugixml): no crash, no sanitizer
// report, no hang, no runaway memory; a refusal is always one line, and a sheet that reads
// stays inside the limits it was read with.
#include "Tools/SheetReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameBase::Tool::SheetLimits limits;
    limits.maxPartBytes = 4u << 20; // keeps each run fast; the checks are the same
    limits.maxRows = 20000;
    limits.maxCells = 200000;
    const auto read =
        GameBase::Tool::ReadFirstSheet(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    if (!read.sheet) {
        Require(!read.error.empty() && read.error.find('\n') == std::string::npos);
        return 0;
    }
    size_t cells = 0;
    for (auto& [row, columns] : read.sheet->rows) {
        Require(row >= 0 && row < limits.maxRows);
        for (auto& [column, cell] : columns) {
            Require(column >= 0 && column < limits.maxColumns);
            Require(read.sheet->Cell(row, column) == &cell);
            ++cells;
        }
    }
    Require(cells <= limits.maxCells);
    return 0;
}
