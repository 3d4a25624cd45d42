#pragma once
#include "GameBase/TypeName.h"
#include "Tools/SheetReader.h"

#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace GameBase::Tool {

/// The kinds of field a sheet column holds; every other field gets no column.
enum class ColumnKind { Int, Long, Float, Double, String, Bool, Enum, None };

/// The member names of an enumeration, when its namespace declares EnumMembers(E) (found by
/// argument-dependent lookup).
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumMembers(e) } -> std::convertible_to<std::span<const std::pair<int, std::string_view>>>;
};

template <class F> constexpr ColumnKind ColumnKindOf() {
    if constexpr (std::is_same_v<F, bool>)
        return ColumnKind::Bool;
    else if constexpr (std::is_enum_v<F>)
        return ColumnKind::Enum;
    else if constexpr (std::is_integral_v<F> && std::is_signed_v<F> && sizeof(F) <= 4)
        return ColumnKind::Int;
    else if constexpr (std::is_integral_v<F> && std::is_signed_v<F> && sizeof(F) == 8)
        return ColumnKind::Long;
    else if constexpr (std::is_same_v<F, float>)
        return ColumnKind::Float;
    else if constexpr (std::is_same_v<F, double>)
        return ColumnKind::Double;
    else if constexpr (std::is_same_v<F, std::string>)
        return ColumnKind::String;
    else
        return ColumnKind::None;
}

/// The name row 1 shows for a column kind ("int", "long", "float", "double", "string", "bool", "enum").
const char* ColumnKindName(ColumnKind kind);

/// Moves lists of plain records between memory and XLSX workbooks: one sheet per list, row 0 the
/// field names, row 1 their kinds, one record per row from row 2. Columns are the record's fields
/// of the seven sheet kinds in declaration order (VisitFields); other fields get none.
class ExcelHandler {
public:
    struct Result {
        bool ok = true;
        std::string error; ///< one line, when not ok
        explicit operator bool() const { return ok; }
    };

    /// Writes `list` as one sheet named after the record type to a new workbook at `path` (an
    /// existing file is replaced) and logs "Export Finish !".
    template <class T>
    static Result ExportListToExcel(const std::vector<T>& list, const std::filesystem::path& path);

    /// Appends one record per data row of the first sheet of the workbook at `path` to `list`,
    /// fields matched by header name. A cell that does not fit its column ends the import with
    /// the sheet, row and column named; records appended before it stay in `list`.
    template <class T> static Result LoadExcelToList(const std::filesystem::path& path, std::vector<T>& list);
    /// The same, from a sheet already read.
    template <class T> static Result LoadSheetToList(const Sheet& sheet, std::vector<T>& list);

    /// The shortest decimal text that reads back as the same float, as a double: a float of 0.05
    /// becomes 0.05 in a sheet or JSON file rather than 0.0500000007.
    static double FloatForText(float value);

private:
    class Writer;
    static Result MakeHeaderMap(const Sheet& sheet, std::map<std::string, int>& headers);
    static Result CellError(const Sheet& sheet, int row, int column, const std::string& what);
    static std::string CellText(const SheetCell& cell);
    static void LogInfo(const char* message);
    static void LogWarning(const char* message);

    template <class T> struct ExportVisitor;
    template <class T> struct HeaderVisitor;
    template <class T> struct ImportVisitor;

    // Reads a cell as a number for a numeric column; false with `error` set when it is not one.
    static bool ReadNumber(const Sheet& sheet, int row, int column, const SheetCell& cell, double& out,
                           Result& error);
    template <class F>
    static bool ReadField(const Sheet& sheet, int row, int column, const std::string& typeName,
                          const SheetCell& cell, F& field, Result& error);
};

// ---- writing -----------------------------------------------------------------------------------

/// The workbook being written (libxlsxwriter behind it).
class ExcelHandler::Writer {
public:
    Writer(const std::filesystem::path& path, const std::string& sheetName);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    void Number(int row, int column, double value);
    void Text(int row, int column, const std::string& value);
    /// Writes the file; replaces `path` only when the whole workbook was written.
    Result Close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

template <class T> struct ExcelHandler::HeaderVisitor {
    Writer& out;
    int column = 0;
    template <class F> void operator()(const char* name, F&) {
        constexpr ColumnKind kind = ColumnKindOf<F>();
        if constexpr (kind != ColumnKind::None) {
            out.Text(0, column, name);
            out.Text(1, column, ColumnKindName(kind));
            ++column;
        }
    }
};

template <class T> struct ExcelHandler::ExportVisitor {
    Writer& out;
    int row;
    int column = 0;
    template <class F> void operator()(const char*, F& value) {
        constexpr ColumnKind kind = ColumnKindOf<F>();
        if constexpr (kind == ColumnKind::None) {
            return; // no column
        } else {
            if constexpr (kind == ColumnKind::Bool) {
                out.Number(row, column, value ? 1 : 0);
            } else if constexpr (kind == ColumnKind::Enum) {
                std::string name = std::to_string(static_cast<long long>(value));
                if constexpr (NamedEnum<F>)
                    for (auto& [number, member] : EnumMembers(value))
                        if (number == static_cast<int>(value)) name = std::string(member);
                out.Text(row, column, name);
            } else if constexpr (kind == ColumnKind::String) {
                if (!value.empty())
                    out.Text(row, column, value); // an empty (null) string leaves the cell empty
            } else if constexpr (kind == ColumnKind::Float) {
                out.Number(row, column, FloatForText(value));
            } else {
                out.Number(row, column, static_cast<double>(value));
            }
            ++column;
        }
    }
};

template <class T>
ExcelHandler::Result ExcelHandler::ExportListToExcel(const std::vector<T>& list,
                                                     const std::filesystem::path& path) {
    Writer out(path, ShortTypeName(typeid(T)));
    if (list.empty()) LogWarning("The List didn't contains any element");
    T blank{};
    HeaderVisitor<T> header{out};
    blank.VisitFields(header);
    int row = 2;
    for (const T& record : list) {
        ExportVisitor<T> visitor{out, row++};
        const_cast<T&>(record).VisitFields(visitor); // the visitor only reads
    }
    Result result = out.Close();
    if (result) LogInfo("Export Finish !");
    return result;
}

// ---- reading -----------------------------------------------------------------------------------

template <class F>
bool ExcelHandler::ReadField(const Sheet& sheet, int row, int column, const std::string& typeName,
                             const SheetCell& cell, F& field, Result& error) {
    constexpr ColumnKind kind = ColumnKindOf<F>();
    const bool numericColumn =
        typeName == "int" || typeName == "long" || typeName == "float" || typeName == "double";
    auto mismatch = [&] {
        error = CellError(sheet, 1, column,
                          "the column's type \"" + typeName + "\" does not fit a " + ColumnKindName(kind) +
                              " field");
        return false;
    };
    if constexpr (kind == ColumnKind::Int || kind == ColumnKind::Long || kind == ColumnKind::Float ||
                  kind == ColumnKind::Double) {
        if (!numericColumn) return mismatch();
        double number = 0;
        if (!ReadNumber(sheet, row, column, cell, number, error)) return false;
        if (typeName == "int" || typeName == "long") number = std::trunc(number);
        if constexpr (std::is_integral_v<F>) {
            number = std::trunc(number);
            // Beyond the field's range there is no value to keep.
            if (!(number >= static_cast<double>(std::numeric_limits<F>::min()) &&
                  number < -static_cast<double>(std::numeric_limits<F>::min()))) {
                error = CellError(sheet, row, column, CellText(cell) + " is out of range for " + typeName);
                return false;
            }
        }
        field = static_cast<F>(number);
        return true;
    } else if constexpr (kind == ColumnKind::Bool) {
        if (typeName != "bool") return mismatch();
        if (cell.kind == SheetCell::Kind::Bool)
            field = cell.boolean;
        else if (cell.kind == SheetCell::Kind::Number)
            field = cell.number > 0;
        else
            field = false;
        return true;
    } else if constexpr (kind == ColumnKind::String) {
        if (typeName != "string") return mismatch();
        field = CellText(cell);
        return true;
    } else if constexpr (kind == ColumnKind::Enum) {
        if (typeName != "enum") return mismatch();
        const std::string text = CellText(cell);
        if constexpr (NamedEnum<F>) {
            for (auto& [number, member] : EnumMembers(F{}))
                if (member == text) {
                    field = static_cast<F>(number);
                    return true;
                }
        }
        // A member's number stands for the member too.
        long long number = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (ec == std::errc() && p == text.data() + text.size() && !text.empty()) {
            bool known = true;
            if constexpr (NamedEnum<F>) {
                known = false;
                for (auto& [n, member] : EnumMembers(F{}))
                    if (n == number) known = true;
            }
            if (known) {
                field = static_cast<F>(number);
                return true;
            }
        }
        error =
            CellError(sheet, row, column, "\"" + text + "\" is not a member of " + ShortTypeName(typeid(F)));
        return false;
    } else {
        return true;
    }
}

template <class T> struct ExcelHandler::ImportVisitor {
    const Sheet& sheet;
    const std::map<std::string, int>& headers;
    int row;
    Result& result;
    template <class F> void operator()(const char* name, F& field) {
        if constexpr (ColumnKindOf<F>() != ColumnKind::None) {
            if (!result) return;
            auto it = headers.find(name);
            if (it == headers.end()) return; // no column: the field keeps its default
            const SheetCell* cell = sheet.Cell(row, it->second);
            if (!cell || (cell->kind == SheetCell::Kind::Text && cell->text.empty())) return;
            const SheetCell* typeCell = sheet.Cell(1, it->second);
            const std::string typeName = typeCell ? CellText(*typeCell) : std::string();
            if (typeName != "int" && typeName != "long" && typeName != "float" && typeName != "double" &&
                typeName != "string" && typeName != "bool" && typeName != "enum")
                return; // a column of no known type: the field keeps its default
            ReadField(sheet, row, it->second, typeName, *cell, field, result);
        }
    }
};

template <class T>
ExcelHandler::Result ExcelHandler::LoadSheetToList(const Sheet& sheet, std::vector<T>& list) {
    static_assert(std::is_default_constructible_v<T>, "records need a parameterless constructor");
    std::map<std::string, int> headers;
    Result result = MakeHeaderMap(sheet, headers);
    if (!result) return result;
    if (sheet.LastRow() < 2) {
        LogWarning("Can't find data in the sheet");
        return result;
    }
    for (auto& [row, cells] : sheet.rows) {
        if (row < 2 || cells.empty()) continue; // blank rows between records hold no record
        T record{};
        ImportVisitor<T> visitor{sheet, headers, row, result};
        record.VisitFields(visitor);
        if (!result) return result;
        list.push_back(std::move(record));
    }
    LogInfo("Load Finish !");
    return result;
}

template <class T>
ExcelHandler::Result ExcelHandler::LoadExcelToList(const std::filesystem::path& path, std::vector<T>& list) {
    SheetReadResult read = ReadFirstSheetFile(path);
    if (!read.sheet) return {false, read.error};
    return LoadSheetToList(*read.sheet, list);
}

} // namespace GameBase::Tool
