/*
 * Does the non-template half of moving record lists to and from workbooks: cell conversion, the
 * header lookup, and the Writer on top of libxlsxwriter. On export, Number and Text fill the
 * workbook and remember just the first failure; Close reports it or renames the finished file into
 * place. On import, MakeHeaderMap runs first, then ReadNumber and CellText convert single cells.
 * Failures come back as a Result with one line of text.
 */
#include "Tools/ExcelHandler.h"

#include "Engine/Core/Log.h"

#include <cstdio>
#include <unistd.h>
#include <xlsxwriter.h>

namespace GameBase::Tool {

// Export writes these words to row 1 and ReadField compares them literally on import, so a changed
// word makes existing workbooks fail to load or lose that column.
const char* ColumnKindName(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Int:
        return "int";
    case ColumnKind::Long:
        return "long";
    case ColumnKind::Float:
        return "float";
    case ColumnKind::Double:
        return "double";
    case ColumnKind::String:
        return "string";
    case ColumnKind::Bool:
        return "bool";
    case ColumnKind::Enum:
        return "enum";
    case ColumnKind::None:
        break;
    }
    return "none";
}

double ExcelHandler::FloatForText(float value) {
    char text[64];
    // The float overload picks the fewest digits that identify the float; widening to double first
    // would bring out the extra digits. 0.1f gives "0.1", parsed below as the double 0.1.
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return value;
    // from_chars leaves its output untouched on failure, so the widened value is the fallback.
    double out = value;
    std::from_chars(text, end, out);
    return out;
}

void ExcelHandler::LogInfo(const char* message) {
    Engine::Log::Info(message);
}
void ExcelHandler::LogWarning(const char* message) {
    Engine::Log::Warning(message);
}

std::string ExcelHandler::CellText(const SheetCell& cell) {
    switch (cell.kind) {
    case SheetCell::Kind::Number: {
        // Whole numbers as a spreadsheet shows them (1000000000000, not 1e+12).
        if (std::fabs(cell.number) < 1e15 && cell.number == std::trunc(cell.number))
            return std::to_string(static_cast<long long>(cell.number));
        char text[64];
        auto [end, ec] = std::to_chars(text, text + sizeof text, cell.number);
        return ec == std::errc() ? std::string(text, end) : std::string();
    }
    case SheetCell::Kind::Bool:
        return cell.boolean ? "TRUE" : "FALSE";
    case SheetCell::Kind::Text:
    case SheetCell::Kind::Error:
        break;
    }
    return cell.text;
}

ExcelHandler::Result ExcelHandler::CellError(const Sheet& sheet, int row, int column,
                                             const std::string& what) {
    return {false, sheet.name + "!" + CellName(row, column) + ": " + what};
}

// Text is refused even when it looks numeric: a text cell 12 yields the error "12" in quotes,
// while booleans and error cells are shown unquoted.
bool ExcelHandler::ReadNumber(const Sheet& sheet, int row, int column, const SheetCell& cell, double& out,
                              Result& error) {
    if (cell.kind == SheetCell::Kind::Number) {
        out = cell.number;
        return true;
    }
    const std::string shown = cell.kind == SheetCell::Kind::Text ? "\"" + cell.text + "\"" : CellText(cell);
    error = CellError(sheet, row, column, shown + " is not a number");
    return false;
}

ExcelHandler::Result ExcelHandler::MakeHeaderMap(const Sheet& sheet, std::map<std::string, int>& headers) {
    auto row = sheet.rows.find(0);
    // A sheet without a header row gives an empty map and success; fields then find no column and
    // keep their defaults.
    if (row == sheet.rows.end()) return {};
    for (auto& [column, cell] : row->second) {
        if (cell.kind != SheetCell::Kind::Text || cell.text.empty()) continue; // numbers name no field
        // emplace keeps the column already stored, so a repeated header can be reported with both
        // cells.
        auto [it, added] = headers.emplace(cell.text, column);
        if (!added)
            return CellError(sheet, 0, column,
                             "the header \"" + cell.text + "\" is also in " + CellName(0, it->second));
    }
    return {};
}

struct ExcelHandler::Writer::Impl {
    std::filesystem::path path;
    std::string partial; // written here first, renamed over `path` when complete
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* sheet = nullptr;
    // Later writes still run after a failure, but this and the cell name keep the first one for
    // Close.
    lxw_error firstError = LXW_NO_ERROR;
    std::string firstErrorCell;
};

ExcelHandler::Writer::Writer(const std::filesystem::path& path, const std::string& sheetName)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->path = path;
    // The temporary file sits beside the target, so the rename stays within one directory, and the
    // process id keeps two processes from sharing it.
    m_impl->partial = path.string() + ".partial-" + std::to_string(getpid());
    m_impl->workbook = workbook_new(m_impl->partial.c_str());
    if (m_impl->workbook) m_impl->sheet = workbook_add_worksheet(m_impl->workbook, sheetName.c_str());
}

ExcelHandler::Writer::~Writer() {
    // A workbook is still held here if Close was not called or found no worksheet. workbook_close
    // is what frees it, but it also writes the file, which is then removed.
    if (m_impl->workbook) {
        workbook_close(m_impl->workbook);
        std::remove(m_impl->partial.c_str());
    }
}

void ExcelHandler::Writer::Number(int row, int column, double value) {
    if (!m_impl->sheet) return;
    lxw_error e = worksheet_write_number(m_impl->sheet, static_cast<lxw_row_t>(row),
                                         static_cast<lxw_col_t>(column), value, nullptr);
    if (e != LXW_NO_ERROR && m_impl->firstError == LXW_NO_ERROR) {
        m_impl->firstError = e;
        m_impl->firstErrorCell = CellName(row, column);
    }
}

void ExcelHandler::Writer::Text(int row, int column, const std::string& value) {
    if (!m_impl->sheet) return;
    lxw_error e = worksheet_write_string(m_impl->sheet, static_cast<lxw_row_t>(row),
                                         static_cast<lxw_col_t>(column), value.c_str(), nullptr);
    if (e != LXW_NO_ERROR && m_impl->firstError == LXW_NO_ERROR) {
        m_impl->firstError = e;
        m_impl->firstErrorCell = CellName(row, column);
    }
}

ExcelHandler::Result ExcelHandler::Writer::Close() {
    const std::string name = m_impl->path.string();
    if (!m_impl->workbook || !m_impl->sheet) return {false, name + ": cannot start a workbook"};
    lxw_workbook* workbook = m_impl->workbook;
    // workbook_close frees the workbook, so the pointer is cleared first; otherwise the destructor
    // would close it again.
    m_impl->workbook = nullptr;
    const lxw_error closed = workbook_close(workbook);
    Result result;
    // A failed cell outranks the close status: the file may have closed well and still lack that
    // cell.
    if (m_impl->firstError != LXW_NO_ERROR)
        result = {false, name + ": cell " + m_impl->firstErrorCell + ": " + lxw_strerror(m_impl->firstError)};
    else if (closed != LXW_NO_ERROR)
        result = {false, name + ": " + lxw_strerror(closed)};
    std::error_code ec;
    if (result) std::filesystem::rename(m_impl->partial, m_impl->path, ec);
    if (ec) result = {false, name + ": " + ec.message()};
    // Reusing `ec` loses nothing, as a rename error was already copied into the result.
    if (!result) std::filesystem::remove(m_impl->partial, ec);
    return result;
}

} // namespace GameBase::Tool
