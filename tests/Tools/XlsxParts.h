/*
 * Builds a one-sheet XLSX package as pairs of entry name and content held in memory, then writes
 * them to a zip file. SheetXml and SharedStringsXml wrap a test's own markup, WorkbookParts adds
 * the workbook and relationship parts that lead to it, and WriteZip stores the list. A test may
 * change the list before it is written.
 */
#pragma once
// Hand-made workbooks for the reader's tests: the parts of a minimal XLSX package, zipped with
// libzip, so each case shows exactly the markup it is about.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace TestSupport {

using Parts = std::vector<std::pair<std::string, std::string>>;

// `rows` goes in as raw markup, so it must already be well-formed XML; an empty string gives a
// sheet without rows.
inline std::string SheetXml(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
           "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
           rows + "</sheetData></worksheet>";
}

inline std::string SharedStringsXml(const std::vector<std::string>& items) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Cells refer to a shared string by its zero-based position, so order matters and duplicates
    // stay separate. The text is not escaped: an ampersand must arrive as an entity.
    for (auto& item : items)
        out += "<si><t>" + item + "</t></si>";
    return out + "</sst>";
}

/// The parts of a workbook whose first sheet, named `sheetName`, is `sheet`.
inline Parts WorkbookParts(const std::string& sheet, const std::string& sharedStrings = "",
                           const std::string& sheetName = "Sample") {
    // The ids tie the parts together: the sheet's r:id "rId1" matches the workbook relationship
    // that targets worksheets/sheet1.xml. The shared strings part is always present because rId2
    // names it.
    Parts parts = {
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                            "relationships\"><sheets><sheet name=\"" +
                                sheetName + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", sharedStrings.empty() ? SharedStringsXml({}) : sharedStrings},
    };
    return parts;
}

/// Writes `parts` as a zip archive at `path`; false when libzip refuses.
inline bool WriteZip(const std::filesystem::path& path, const Parts& parts) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) return false;
    for (auto& [name, content] : parts) {
        // The final 0 leaves the buffer with `parts`; libzip reads it as late as zip_close, so
        // `parts` must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        if (!source || zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes over the source only when it succeeds, so a failed add leaves it
            // to be freed here.
            if (source) zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    // The archive is written at this point, so a disk error shows up here and not in the loop.
    return zip_close(zip) == 0;
}

} // namespace TestSupport
