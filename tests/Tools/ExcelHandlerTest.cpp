/*
 * Sends lists of records out to .xlsx files and back through ExcelHandler, and gives the reader
 * workbooks assembled by hand from XML parts. A record's VisitFields supplies the column names and
 * their order; in a sheet, row 1 holds those names, row 2 the column kinds, and records start at
 * row 3. The hand-made workbooks go through SheetXml, WorkbookParts and WriteZip to reach cell
 * forms and faults that a plain round trip does not. The fixture's folder and log capture are new
 * for each test, so files and messages do not carry over.
 */
#include "Tools/ExcelHandler.h"
#include "EngineFixture.h"
#include "Varkoss/Data/RecordEnumNames.h"
#include "XlsxParts.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using GameBase::Tool::ExcelHandler;
using GameBase::Tool::ReadFirstSheet;
using GameBase::Tool::ReadFirstSheetFile;
using GameBase::Tool::SheetCell;
using TestSupport::SheetXml;
using TestSupport::WorkbookParts;
using TestSupport::WriteZip;
using Varkoss::TurretLockType;

// Every column kind, a field of another kind in the middle, and a string after it.
struct Sample {
    int i = 0;
    int64_t l = 0;
    float f = 0;
    // The default is not zero, so a field that no column filled can be told from one that was read
    // as 0.
    double d = 7.5;
    std::string s;
    bool b = false;
    TurretLockType e = TurretLockType::None;
    std::vector<int> list;
    std::string after;

    // Fields are compared with ==, so floats have to come back exactly, while -0.0 and 0.0 count
    // as equal.
    bool operator==(const Sample&) const = default;
    // The order of these calls is the order of the columns, and the strings are the header names
    // that the loader matches on.
    template <class V> void VisitFields(V& v) {
        v("i", i);
        v("l", l);
        v("f", f);
        v("d", d);
        v("s", s);
        v("b", b);
        v("e", e);
        v("list", list);
        v("after", after);
    }
};

// The same sheet name as Sample, one column Sample lacks, and none for `d`.
namespace other {
struct Sample {
    int i = 0;
    std::string extra;
    std::string after;
    template <class V> void VisitFields(V& v) {
        v("i", i);
        v("extra", extra);
        v("after", after);
    }
};
} // namespace other

class ExcelHandlerTest : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& name) const { return m_dir.Path() / name; }
    TestSupport::TempDir m_dir;
    // Records from before the test body and is not cleared in between, so Contains answers for
    // everything logged so far in the same test.
    TestSupport::LogCapture m_log;
};

TEST_F(ExcelHandlerTest, RoundTripKeepsEveryColumnKindAndLeavesNullStringsEmptyInPlace) {
    // The values sit at awkward places: 5000000000 does not fit in 32 bits, 1.0 / 3.0 needs all
    // the digits of a double, 3.4e38f is just under the largest float, and the empty string in the
    // second record is followed by a filled column that must not slide left.
    std::vector<Sample> records = {
        {1, 5000000000LL, 0.05f, 1.0 / 3.0, "机枪塔", true, TurretLockType::PlayerLevel, {1, 2}, "tail"},
        {-2, -7, -1.25e-7f, -0.0, "", false, TurretLockType::GameLevel, {}, "after an empty string"},
        {0, 0, 3.4e38f, 1e300, "a|b:c", true, TurretLockType::None, {}, ""},
    };
    ASSERT_TRUE(ExcelHandler::ExportListToExcel(records, File("s.xlsx")));
    EXPECT_TRUE(m_log.Contains("Export Finish !"));

    auto read = ReadFirstSheetFile(File("s.xlsx"));
    ASSERT_TRUE(read.sheet) << read.error;
    // Cell takes a row and a column counted from 0: row 0 has the names, row 1 the kinds, and the
    // first record is row 2. So Cell(3, 4) is E4, the empty `s` of the second record, and a null
    // pointer means that there is no such cell.
    const auto& sheet = *read.sheet;
    EXPECT_EQ(sheet.name, "Sample");
    // Columns packed in declaration order; the list gets none.
    const std::vector<std::pair<std::string, std::string>> header = {
        {"i", "int"},    {"l", "long"}, {"f", "float"}, {"d", "double"},
        {"s", "string"}, {"b", "bool"}, {"e", "enum"},  {"after", "string"}};
    for (int c = 0; c < static_cast<int>(header.size()); ++c) {
        ASSERT_TRUE(sheet.Cell(0, c) && sheet.Cell(1, c)) << c;
        EXPECT_EQ(sheet.Cell(0, c)->text, header[c].first);
        EXPECT_EQ(sheet.Cell(1, c)->text, header[c].second);
    }
    // Eight fields have a column, so index 8 is the first one past them; a column for `list` would
    // have pushed `after` there.
    EXPECT_EQ(sheet.Cell(0, 8), nullptr);
    // Bool as the number 1, enum by name, float by its short decimal; the empty string leaves E4
    // empty and "after" stays in column H.
    EXPECT_EQ(sheet.Cell(2, 5)->kind, SheetCell::Kind::Number);
    EXPECT_EQ(sheet.Cell(2, 5)->number, 1.0);
    EXPECT_EQ(sheet.Cell(2, 6)->text, "PlayerLevel");
    EXPECT_EQ(sheet.Cell(2, 2)->number, 0.05);
    EXPECT_EQ(sheet.Cell(3, 4), nullptr);
    EXPECT_EQ(sheet.Cell(3, 7)->text, "after an empty string");

    std::vector<Sample> back;
    ASSERT_TRUE(ExcelHandler::LoadExcelToList(File("s.xlsx"), back));
    EXPECT_TRUE(m_log.Contains("Load Finish !"));
    for (auto& r : records)
        r.list.clear(); // no column: a fresh record's default
    EXPECT_EQ(back, records);

    // An existing file is replaced; nothing is left beside it.
    ASSERT_TRUE(ExcelHandler::ExportListToExcel(std::vector<Sample>(1), File("s.xlsx")));
    back.clear();
    ASSERT_TRUE(ExcelHandler::LoadExcelToList(File("s.xlsx"), back));
    EXPECT_EQ(back.size(), 1u);
    // The empty braces are the end iterator, so the distance is the number of entries in the
    // folder: s.xlsx alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1);
}

TEST_F(ExcelHandlerTest, EmptyListsAndSheetsWithoutDataAreWarnings) {
    ASSERT_TRUE(ExcelHandler::ExportListToExcel(std::vector<Sample>{}, File("empty.xlsx")));
    EXPECT_TRUE(m_log.Contains("The List didn't contains any element"));
    EXPECT_TRUE(m_log.Contains("Export Finish !"));
    // Filled with two records beforehand, so the size of 2 at the end shows that a sheet without
    // data leaves the target list as it was, while the load still reports success.
    std::vector<Sample> list(2);
    auto r = ExcelHandler::LoadExcelToList(File("empty.xlsx"), list);
    EXPECT_TRUE(r);
    EXPECT_TRUE(m_log.Contains("Can't find data in the sheet"));
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(ExcelHandlerTest, HeadersMatchFieldsByName) {
    // Here `after` is written to column C, though in Sample's own layout it belongs in column H;
    // matching by position would put "x" in the wrong field.
    std::vector<other::Sample> written = {{3, "ignored", "x"}, {4, "", "y"}};
    ASSERT_TRUE(ExcelHandler::ExportListToExcel(written, File("o.xlsx")));
    std::vector<Sample> back;
    ASSERT_TRUE(ExcelHandler::LoadExcelToList(File("o.xlsx"), back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].i, 3);
    EXPECT_EQ(back[0].after, "x");
    EXPECT_EQ(back[1].after, "y");
    EXPECT_EQ(back[0].d, 7.5); // no column: the default
}

// Cells as other spreadsheet programs write them: shared strings with rich-text runs, inline
// strings, booleans, formula text, cells without references, styled empty cells, blank rows.
TEST_F(ExcelHandlerTest, ReadsCellsAsTheFormatDefinesThem) {
    // Entries are counted from 0: "i", "int", then one made of two runs that join to
    // "PlayerLevel". The rPh element holds phonetic help, not cell text, so its "x" must not show
    // up in the value that D3 takes from entry 2.
    const std::string shared =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>i</t></si><si><t>int</t></si><si><r><t>Player</t></r><r><t>Level</t></r>"
        "<rPh><t>x</t></rPh></si></sst>";
    // The first four cells of row 1 have no reference and take A to D in turn; F1 then skips E,
    // which stays without a header. This gives A `i` as int, B `s` as string, C `b` as bool, D `e`
    // as enum, F `d` with the unknown kind "date", and G `l` as int for a 64-bit field.
    const std::string rows =
        "<row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>s</t></is></c>"
        "<c t=\"inlineStr\"><is><t>b</t></is></c><c t=\"inlineStr\"><is><t>e</t></is></c>"
        "<c r=\"F1\" t=\"inlineStr\"><is><t>d</t></is></c><c r=\"G1\" "
        "t=\"inlineStr\"><is><t>l</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" t=\"str\"><v>string</v></c>"
        "<c r=\"C2\" t=\"inlineStr\"><is><t>bool</t></is></c><c r=\"D2\" "
        "t=\"inlineStr\"><is><t>enum</t></is></c>"
        "<c r=\"F2\" t=\"inlineStr\"><is><t>date</t></is></c><c r=\"G2\" "
        "t=\"inlineStr\"><is><t>int</t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\"><v>2.9</v></c><c r=\"B3\"><v>12</v></c><c r=\"C3\" t=\"b\"><v>1</v></c>"
        "<c r=\"D3\" t=\"s\"><v>2</v></c><c r=\"F3\"><v>44000</v></c><c r=\"G3\"><v>-9.99</v></c></row>"
        "<row r=\"5\" spans=\"1:4\"><c r=\"A5\" s=\"1\"/><c r=\"B5\"><v>1.5</v></c><c r=\"C5\"><v>2</v></c>"
        "<c r=\"D5\" t=\"inlineStr\"><is><t>3</t></is></c></row>"
        "<row r=\"6\"><c r=\"A6\"><v>-2.9</v></c><c r=\"C6\" t=\"inlineStr\"><is><t>yes</t></is></c></row>"
        "<row r=\"7\"><c r=\"B7\" t=\"b\"><v>0</v></c><c r=\"C7\"><v>0</v></c></row>";
    ASSERT_TRUE(WriteZip(File("w.xlsx"), WorkbookParts(SheetXml(rows), shared)));
    std::vector<Sample> list;
    auto r = ExcelHandler::LoadExcelToList(File("w.xlsx"), list);
    ASSERT_TRUE(r) << r.error;
    // The records come from rows 3, 5, 6 and 7, in that order.
    ASSERT_EQ(list.size(), 4u); // row 4 is absent: no record
    // Fractions are cut off towards zero: 2.9 gives 2, -2.9 in row 6 gives -2 where rounding down
    // would give -3, and -9.99 in G3 gives -9.
    EXPECT_EQ(list[0].i, 2);
    // A number in a string column is taken as its text, and the boolean in B7 becomes "FALSE" the
    // same way.
    EXPECT_EQ(list[0].s, "12");
    EXPECT_TRUE(list[0].b);
    EXPECT_EQ(list[0].e, TurretLockType::PlayerLevel);
    EXPECT_EQ(list[0].d, 7.5); // a column of an unknown type keeps the default
    EXPECT_EQ(list[0].l, -9);
    // A5 has a style but no value, which reads as an empty cell and leaves 0.
    EXPECT_EQ(list[1].i, 0);
    EXPECT_EQ(list[1].s, "1.5");
    // In a bool column a number counts as true unless it is 0: C5 holds 2 and C7 holds 0.
    EXPECT_TRUE(list[1].b);
    // D5 holds the text "3", so an enum can be given by its number as well as by its name,
    // provided that a member has that number.
    EXPECT_EQ(list[1].e, TurretLockType::GameLevel);
    EXPECT_EQ(list[2].i, -2);
    EXPECT_FALSE(list[2].b); // text in a bool column is false
    EXPECT_EQ(list[3].s, "FALSE");
    EXPECT_FALSE(list[3].b);
}

TEST_F(ExcelHandlerTest, CellsThatDoNotFitEndTheImportNamingTheCell) {
    // The shared start of the sheets: columns `i`, `e` and `s` with their kinds, then a valid
    // record in row 3, so that each fault in row 4 comes after one good row.
    const std::string head = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>i</t></is></c>"
                             "<c r=\"B1\" t=\"inlineStr\"><is><t>e</t></is></c>"
                             "<c r=\"C1\" t=\"inlineStr\"><is><t>s</t></is></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>int</t></is></c>"
                             "<c r=\"B2\" t=\"inlineStr\"><is><t>enum</t></is></c>"
                             "<c r=\"C2\" t=\"inlineStr\"><is><t>string</t></is></c></row>"
                             "<row r=\"3\"><c r=\"A3\"><v>1</v></c></row>";
    auto text = [](const char* ref, const char* t) {
        return std::string("<c r=\"") + ref + "\" t=\"inlineStr\"><is><t>" + t + "</t></is></c>";
    };
    // `row4` is the content of row 4, except in the last case, where it is a new header cell for
    // C1. The expected error has the form sheet!cell and then the reason; 1e12 is refused because
    // an int ends at 2147483647.
    struct Case {
        std::string row4;
        std::string error;
    } cases[] = {
        {text("A4", "abc"), "Sample!A4: \"abc\" is not a number"},
        {"<c r=\"A4\" t=\"b\"><v>1</v></c>", "Sample!A4: TRUE is not a number"},
        {"<c r=\"A4\" t=\"e\"><v>#DIV/0!</v></c>", "Sample!A4: #DIV/0! is not a number"},
        {"<c r=\"A4\"><v>1e12</v></c>", "Sample!A4: 1000000000000 is out of range for int"},
        {text("B4", "Nope"), "Sample!B4: \"Nope\" is not a member of TurretLockType"},
        {text("B4", "9"), "Sample!B4: \"9\" is not a member of TurretLockType"},
        {text("C1", "i"), "Sample!C1: the header \"i\" is also in A1"},
    };
    for (auto& c : cases) {
        std::string rows = head;
        // C1 is the last cell of row 1, so the stretch from its start to the first </row> is that
        // one cell. Swapping it leaves the rest of the head intact and makes the header "i" appear
        // in both A1 and C1.
        if (c.row4.find("C1") != std::string::npos)
            rows.replace(rows.find("<c r=\"C1\""), rows.find("</row>") - rows.find("<c r=\"C1\""), c.row4);
        else
            rows += "<row r=\"4\">" + c.row4 + "</row>";
        ASSERT_TRUE(WriteZip(File("bad.xlsx"), WorkbookParts(SheetXml(rows))));
        std::vector<Sample> list;
        auto r = ExcelHandler::LoadExcelToList(File("bad.xlsx"), list);
        EXPECT_FALSE(r) << c.error;
        EXPECT_EQ(r.error, c.error);
        // Records before the bad row stay.
        if (c.row4.find("C1") == std::string::npos) {
            EXPECT_EQ(list.size(), 1u) << c.error;
        }
    }
    // A column whose kind does not fit the field is named at its type cell.
    std::string rows = head;
    // 15 is the length of "<is><t>enum</t>" (4 + 3 + 4 + 4) and has to change with that text. The
    // first match is B2, the kind of column B; B4 then holds a plain number, yet the error must
    // name B2.
    rows.replace(rows.find("<is><t>enum</t>"), 15, "<is><t>float</t>");
    rows += "<row r=\"4\"><c r=\"B4\"><v>1</v></c></row>";
    ASSERT_TRUE(WriteZip(File("bad.xlsx"), WorkbookParts(SheetXml(rows))));
    std::vector<Sample> list;
    EXPECT_EQ(ExcelHandler::LoadExcelToList(File("bad.xlsx"), list).error,
              "Sample!B2: the column's type \"float\" does not fit a enum field");
}

// Broken and hostile workbooks are refused with one line, without unpacking them whole.
TEST_F(ExcelHandlerTest, HostileWorkbooksAreRefusedWithOneLine) {
    // A million times the 6 characters of "<row/>" makes 6,000,000 bytes. That is below the 16 MiB
    // limit on an unpacked part, so this sheet has to fail on its number of rows and not on its
    // size.
    std::string million;
    million.reserve(7000000);
    for (int i = 0; i < 1000000; ++i)
        million += "<row/>";
    // 100 << 20 is 104,857,600 characters, well above the 16,777,216 bytes that a part may unpack
    // to.
    const std::string zeros(100u << 20, '0');
    // `parts` is taken by value, so the part is erased from a copy; the other parts stay and may
    // still refer to the missing one.
    auto without = [](TestSupport::Parts parts, const std::string& name) {
        std::erase_if(parts, [&](auto& p) { return p.first == name; });
        return parts;
    };
    const std::string okSheet = SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // `error` is a piece of the expected message, not the whole of it. The far row is a single row
    // numbered 1000000, so the row limit has to look at row numbers as well as at how many rows
    // there are.
    struct Case {
        const char* what;
        TestSupport::Parts parts;
        std::string error;
    } cases[] = {
        {"zip bomb",
         WorkbookParts(
             SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + zeros + "</t></is></c></row>")),
         "xl/worksheets/sheet1.xml unpacks to more than 16 MiB"},
        {"a million rows", WorkbookParts(SheetXml(million)), "the sheet has more than 100000 rows"},
        {"a far row", WorkbookParts(SheetXml("<row r=\"1000000\"><c><v>1</v></c></row>")),
         "the sheet has more than 100000 rows"},
        {"broken XML", WorkbookParts("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>"),
         "xl/worksheets/sheet1.xml is not valid XML"},
        {"missing sheet", without(WorkbookParts(okSheet), "xl/worksheets/sheet1.xml"),
         "missing part xl/worksheets/sheet1.xml"},
        {"missing workbook", without(WorkbookParts(okSheet), "xl/workbook.xml"),
         "missing part xl/workbook.xml"},
        {"missing relationships", without(WorkbookParts(okSheet), "xl/_rels/workbook.xml.rels"),
         "missing part xl/_rels/workbook.xml.rels"},
        {"bad shared string", WorkbookParts(SheetXml("<row><c t=\"s\"><v>5</v></c></row>")),
         "names shared string \"5\", which does not exist"},
        {"bad reference", WorkbookParts(SheetXml("<row><c r=\"A0\"><v>5</v></c></row>")),
         "cell reference \"A0\" is not valid"},
        {"bad number", WorkbookParts(SheetXml("<row><c><v>1e</v></c></row>")), "which is not a number"},
    };
    for (auto& c : cases) {
        // The cases write to the same path in turn, so a failed write must stop the test;
        // otherwise the previous case's workbook would be read again.
        ASSERT_TRUE(WriteZip(File("h.xlsx"), c.parts)) << c.what;
        auto read = ReadFirstSheetFile(File("h.xlsx"));
        EXPECT_FALSE(read.sheet) << c.what;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what;
        // rfind with position 0 can match just at the start, so this asks that the message begins
        // with the file's path and a colon.
        EXPECT_EQ(read.error.rfind(File("h.xlsx").string() + ": ", 0), 0u) << read.error;
    }
    // The text starts with the signature of a zip entry but has no archive behind it, so the first
    // four bytes alone must not be enough to pass for a workbook.
    EXPECT_NE(ReadFirstSheet("PK\x03\x04 not really").error.find("not a workbook"), std::string::npos);
    EXPECT_NE(ReadFirstSheetFile(File("absent.xlsx")).error.find("cannot open"), std::string::npos);
}

} // namespace
