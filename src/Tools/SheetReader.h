#pragma once
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace GameBase::Tool {

/// One cell of a read sheet, as the workbook stores it.
struct SheetCell {
    enum class Kind { Number, Text, Bool, Error };
    Kind kind = Kind::Text;
    double number = 0;
    bool boolean = false;
    std::string text; ///< Text cells; the error code ("#DIV/0!") of Error cells
};

/// The cells of one sheet; rows and columns count from 0. Empty cells are absent.
struct Sheet {
    std::string name;
    std::map<int, std::map<int, SheetCell>> rows;

    const SheetCell* Cell(int row, int column) const;
    /// The last row that holds a cell; -1 for an empty sheet.
    int LastRow() const { return rows.empty() ? -1 : rows.rbegin()->first; }
};

/// What a workbook may hold before it is refused: tables are small, so anything far beyond them
/// is a broken or hostile file, and refusing it keeps memory and time bounded.
struct SheetLimits {
    size_t maxFileBytes = 64u << 20;
    size_t maxPartBytes = 16u << 20; ///< one unpacked part (a sheet, the shared strings)
    size_t maxEntries = 4096;        ///< files in the archive
    int maxRows = 100000;
    int maxColumns = 1024;
    size_t maxCells = 1000000;
    size_t maxSharedStrings = 1000000;
};

struct SheetReadResult {
    std::optional<Sheet> sheet;
    std::string error; ///< one line, when `sheet` is empty
};

/// Reads the first sheet of an XLSX workbook held in memory.
SheetReadResult ReadFirstSheet(std::string_view bytes, const SheetLimits& limits = {});
/// Reads the first sheet of the XLSX workbook at `path`; errors start with the file's name.
SheetReadResult ReadFirstSheetFile(const std::filesystem::path& path, const SheetLimits& limits = {});

/// The A1-style name of a cell ("D7" for row 6, column 3).
std::string CellName(int row, int column);

} // namespace GameBase::Tool
