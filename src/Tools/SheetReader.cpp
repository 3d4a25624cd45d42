/*
 * Turns the bytes of an XLSX workbook, a zip archive of XML parts, into a sparse Sheet holding the
 * first listed sheet. ReadFirstSheetFile loads the file and hands it to ReadFirstSheet, which
 * follows relationships from the package to the workbook part and from there to the sheet and its
 * shared strings. Archive unpacks parts, ParseXml parses them, and ReadSheet builds the cells,
 * needing the shared strings beforehand. Helpers throw Failure, which ReadFirstSheet turns into
 * the result's error line. SheetLimits bounds file size, unpacked size and counts along the way.
 */
#include "Tools/SheetReader.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <vector>
#include <zip.h>

namespace GameBase::Tool {

// Null means that nothing is stored at the position, as for blank cells. The pointer leads into
// the sheet's own maps, so it lasts no longer than the entry it points to.
const SheetCell* Sheet::Cell(int row, int column) const {
    auto r = rows.find(row);
    if (r == rows.end()) return nullptr;
    auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

std::string CellName(int row, int column) {
    std::string letters;
    // Column letters count from 1 with no zero digit, hence the c - 1 in both places. Column 27: c
    // = 28 gives 'B', then c = 27 / 26 = 1 gives 'A', so "AB"; column 25 is "Z" and 26 is "AA".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

namespace {

constexpr int kSheetMaxRows = 1048576; // what the format itself allows
constexpr int kSheetMaxColumns = 16384;

/// A read that failed: the one line the caller reports.
struct Failure {
    std::string message;
};

std::string MiB(size_t bytes) {
    // The shift rounds down to whole mebibytes, so a limit of 1.5 MiB would read "1 MiB".
    return std::to_string(bytes >> 20) + " MiB";
}

/// Element and attribute names without their namespace prefix ("x:row" → "row"): writers differ
/// in the prefixes they use for the same namespace.
std::string_view LocalName(const char* name) {
    std::string_view n(name);
    auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

// Returns the first matching element, or a null node. A null parent also yields a null node, so
// calls can be nested and checked once at the end.
pugi::xml_node Child(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && LocalName(c.name()) == local) return c;
    return {};
}

/// The relationship id of a <sheet>: the attribute "id" in a prefixed (relationships) namespace.
std::string RelationshipId(pugi::xml_node sheet) {
    for (pugi::xml_attribute a = sheet.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name(a.name());
        // An attribute without a prefix is passed over even if it is called "id"; the colon marks
        // it as belonging to another namespace.
        if (name.find(':') != std::string_view::npos && LocalName(a.name()) == "id") return a.value();
    }
    return {};
}

// A read-only archive over bytes in memory. Neither the bytes nor the limits are copied, so both
// must outlive the object. The constructor reports trouble through OpenError, to be checked before
// reading; Read throws Failure instead.
class Archive {
public:
    Archive(std::string_view bytes, const SheetLimits& limits) : m_limits(limits) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) {
            m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
            // On success the archive takes over the source; on failure it still belongs to this
            // code and must be freed here.
            if (!m_zip) zip_source_free(source);
        }
        if (!m_zip) m_openError = std::string("not a workbook (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        // Too many entries sets the error while the archive stays open; the destructor still
        // releases it.
        if (m_zip && zip_get_num_entries(m_zip, 0) > static_cast<zip_int64_t>(m_limits.maxEntries))
            m_openError =
                "not a workbook (more than " + std::to_string(m_limits.maxEntries) + " files inside)";
    }
    ~Archive() {
        // Discarding closes the archive without trying to write anything back.
        if (m_zip) zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& OpenError() const { return m_openError; }
    bool Has(const std::string& part) const { return Locate(part) >= 0; }

    /// The unpacked part; never more than maxPartBytes are unpacked, whatever the header claims.
    std::string Read(const std::string& part) const {
        const zip_int64_t index = Locate(part);
        if (index < 0) throw Failure{"missing part " + part};
        zip_stat_t st;
        zip_stat_init(&st);
        // The size stated in the archive allows an early refusal before anything is unpacked. It
        // may be absent or wrong, so the loop below counts the real bytes as well.
        if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE) && st.size > m_limits.maxPartBytes)
            throw Failure{part + " unpacks to more than " + MiB(m_limits.maxPartBytes)};
        zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
        if (!file) throw Failure{"cannot unpack " + part + " (" + zip_strerror(m_zip) + ")"};
        std::string out;
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
            if (n < 0) {
                // The message belongs to the file handle, so it is copied before zip_fclose frees
                // it.
                std::string why = zip_file_strerror(file);
                zip_fclose(file);
                throw Failure{"cannot unpack " + part + " (" + why + ")"};
            }
            if (n == 0) break;
            // Checked before appending, so `out` does not grow past the limit even by one buffer.
            if (out.size() + static_cast<size_t>(n) > m_limits.maxPartBytes) {
                zip_fclose(file);
                throw Failure{part + " unpacks to more than " + MiB(m_limits.maxPartBytes)};
            }
            out.append(buffer.data(), static_cast<size_t>(n));
        }
        zip_fclose(file);
        return out;
    }

private:
    zip_int64_t Locate(const std::string& part) const {
        // Part names match regardless of letter case. The result is -1 both for an unknown name
        // and when no archive is open.
        return m_zip ? zip_name_locate(m_zip, part.c_str(), ZIP_FL_NOCASE) : -1;
    }

    const SheetLimits& m_limits;
    zip_t* m_zip = nullptr;
    std::string m_openError;
};

/// A parsed XML part; the text stays alive with the document (parsed in place).
struct XmlPart {
    // Declared before `doc` so that it is destroyed after it: the document's nodes point into this
    // buffer.
    std::string text;
    pugi::xml_document doc;
};

std::unique_ptr<XmlPart> ParseXml(const Archive& archive, const std::string& part) {
    // Held on the heap so that the text keeps its address when the result is handed on; moving a
    // short string itself could move its characters and leave the nodes pointing at the old place.
    auto xml = std::make_unique<XmlPart>();
    xml->text = archive.Read(part);
    // Parsing in place rewrites the buffer, so `text` is no longer the original XML from here on.
    pugi::xml_parse_result r = xml->doc.load_buffer_inplace(xml->text.data(), xml->text.size());
    if (!r)
        throw Failure{part + " is not valid XML (" + r.description() + " at byte " +
                      std::to_string(r.offset) + ")"};
    return xml;
}

/// "xl/workbook.xml" + "worksheets/sheet1.xml" → "xl/worksheets/sheet1.xml"; a target starting
/// with "/" is from the archive's root.
std::string ResolveTarget(const std::string& fromPart, const std::string& target) {
    std::vector<std::string> parts;
    std::string base;
    if (!target.empty() && target[0] == '/') {
        base = target.substr(1);
    } else {
        // A relative target starts from the folder of the part that names it; a part name without
        // a slash, such as the empty name of the package, means the root.
        auto slash = fromPart.rfind('/');
        base = (slash == std::string::npos ? "" : fromPart.substr(0, slash + 1)) + target;
    }
    size_t start = 0;
    // Segments are resolved one by one: from "xl/workbook.xml", "../docProps/app.xml" becomes
    // "xl/../docProps/app.xml", where ".." removes "xl" and leaves "docProps/app.xml". Empty and
    // "." segments are dropped.
    while (start <= base.size()) {
        size_t end = base.find('/', start);
        if (end == std::string::npos) end = base.size();
        std::string piece = base.substr(start, end - start);
        if (piece == "..") {
            // A ".." at the root has nothing to remove and is ignored, so the result stays inside
            // the archive.
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = end + 1;
    }
    std::string out;
    for (auto& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

/// The relationships part of a part: "xl/workbook.xml" → "xl/_rels/workbook.xml.rels".
std::string RelsOf(const std::string& part) {
    auto slash = part.rfind('/');
    // The empty part name stands for the package itself and gives "_rels/.rels".
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

struct Relationship {
    std::string type; // the last segment of the type URI ("worksheet", "sharedStrings")
    std::string target;
};

// Maps each relationship id to its short type and resolved part name. Targets are relative to
// `part`, not to the .rels file that lists them. A missing .rels part throws Failure, and a
// repeated id keeps the last entry.
std::map<std::string, Relationship> ReadRelationships(const Archive& archive, const std::string& part) {
    std::map<std::string, Relationship> out;
    const std::string rels = RelsOf(part);
    auto xml = ParseXml(archive, rels);
    pugi::xml_node root = Child(xml->doc, "Relationships");
    for (pugi::xml_node r = root.first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element || LocalName(r.name()) != "Relationship") continue;
        std::string type = r.attribute("Type").value();
        auto slash = type.rfind('/');
        // The format's transitional and strict forms use different URI prefixes for the same kind,
        // so only the last segment is compared.
        if (slash != std::string::npos) type = type.substr(slash + 1);
        // External targets lie outside the archive and must not be resolved to part names.
        if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
        out[r.attribute("Id").value()] = {type, ResolveTarget(part, r.attribute("Target").value())};
    }
    return out;
}

/// The text of a string item: its <t>, or the <t> of every rich-text run; phonetic runs are not text.
std::string ItemText(pugi::xml_node item) {
    std::string out;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(c.name());
        if (name == "t") {
            out += c.text().get();
        } else if (name == "r") {
            // Formatted text is split into runs, so "Gold" and " coin" in two runs join to "Gold
            // coin" with nothing put between them.
            if (pugi::xml_node t = Child(c, "t")) out += t.text().get();
        }
    }
    return out;
}

std::vector<std::string> ReadSharedStrings(const Archive& archive, const std::string& part,
                                           const SheetLimits& limits) {
    std::vector<std::string> out;
    auto xml = ParseXml(archive, part);
    pugi::xml_node sst = Child(xml->doc, "sst");
    for (pugi::xml_node si = sst.first_child(); si; si = si.next_sibling()) {
        if (si.type() != pugi::node_element || LocalName(si.name()) != "si") continue;
        if (out.size() >= limits.maxSharedStrings)
            throw Failure{part + " holds more than " + std::to_string(limits.maxSharedStrings) + " strings"};
        // Cells refer to strings by position, so an empty item is stored too; skipping it would
        // shift each later index.
        out.push_back(ItemText(si));
    }
    return out;
}

/// "D7" → (6, 3). False for anything that is not a cell reference inside the format's grid.
bool ParseCellRef(std::string_view ref, int& row, int& column) {
    size_t i = 0;
    long col = 0;
    while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') {
        col = col * 26 + (ref[i] - 'A' + 1);
        // Testing after each letter also keeps a long run of letters from overflowing `col`. "XFD"
        // is 16384 and passes; "XFE" is 16385 and fails.
        if (col > kSheetMaxColumns) return false;
        ++i;
    }
    // Both parts are required: "7" has no letters and "D" has no row.
    if (i == 0 || i == ref.size()) return false;
    long r = 0;
    auto [p, ec] = std::from_chars(ref.data() + i, ref.data() + ref.size(), r);
    // The digits must reach the end of the text. The outputs are assigned after this check, so a
    // refused reference leaves them as they were.
    if (ec != std::errc() || p != ref.data() + ref.size() || r < 1 || r > kSheetMaxRows) return false;
    row = static_cast<int>(r - 1);
    column = static_cast<int>(col - 1);
    return true;
}

// from_chars ignores the locale, so the decimal mark is a point everywhere, but it accepts neither
// leading blanks nor a plus sign; those are stripped first. On false `out` may already hold a
// partial value, as 12 from "12abc", so callers must not use it.
bool ParseNumber(const char* text, double& out) {
    std::string_view s(text);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Walks the rows and cells in document order and stores those with a value, keyed by zero-based
// row and column. Any malformed cell or exceeded limit throws, so a partly read sheet is not
// returned. The sheet's name is left for the caller to fill in.
Sheet ReadSheet(const Archive& archive, const std::string& part, const std::vector<std::string>& shared,
                const SheetLimits& limits) {
    Sheet sheet;
    auto xml = ParseXml(archive, part);
    pugi::xml_node data = Child(Child(xml->doc, "worksheet"), "sheetData");
    if (!data) throw Failure{part + " has no sheet data"};
    int rowCount = 0;
    size_t cellCount = 0;
    int nextRow = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element || LocalName(row.name()) != "row") continue;
        // The row number may be omitted, and then the row follows the previous one: after r="5"
        // (index 4), an unnumbered row gets index 5, which is row 6.
        int r = nextRow;
        if (pugi::xml_attribute ra = row.attribute("r")) {
            double n = 0;
            // The range is tested before the cast to int, and the last comparison refuses
            // fractions such as 2.5.
            if (!ParseNumber(ra.value(), n) || n < 1 || n > kSheetMaxRows || n != static_cast<int>(n))
                throw Failure{part + ": row number \"" + ra.value() + "\" is not valid"};
            r = static_cast<int>(n) - 1;
        }
        // Both tests are needed: a single row with a high number has a small count, and many rows
        // repeating one number have a small index.
        if (++rowCount > limits.maxRows || r >= limits.maxRows)
            throw Failure{"the sheet has more than " + std::to_string(limits.maxRows) + " rows"};
        nextRow = r + 1;
        int nextColumn = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || LocalName(c.name()) != "c") continue;
            // A cell without a reference takes the column after the previous cell; with one,
            // ParseCellRef overwrites both values.
            int cr = r, cc = nextColumn;
            if (pugi::xml_attribute ref = c.attribute("r")) {
                if (!ParseCellRef(ref.value(), cr, cc))
                    throw Failure{part + ": cell reference \"" + ref.value() + "\" is not valid"};
                if (cr != r)
                    throw Failure{part + ": cell " + ref.value() + " is not in its row " +
                                  std::to_string(r + 1)};
            }
            if (cc >= limits.maxColumns)
                throw Failure{"the sheet has more than " + std::to_string(limits.maxColumns) + " columns"};
            // Advanced before empty cells are skipped below, so that they still take up their
            // column.
            nextColumn = cc + 1;
            const std::string_view type = c.attribute("t").value();
            pugi::xml_node v = Child(c, "v");
            SheetCell cell;
            // Tested before the missing <v>, because inline strings keep their text in <is> and
            // would otherwise count as empty.
            if (type == "inlineStr") {
                pugi::xml_node is = Child(c, "is");
                if (!is) continue;
                cell.kind = SheetCell::Kind::Text;
                cell.text = ItemText(is);
            } else if (!v) {
                continue; // a cell with a style only: empty
            } else if (type == "s") {
                double n = 0;
                // The bounds come first so that the cast to size_t stays in range; the last
                // comparison refuses a fractional index. With no shared strings loaded, the size
                // is 0 and any index fails.
                if (!ParseNumber(v.text().get(), n) || n < 0 || n >= static_cast<double>(shared.size()) ||
                    n != static_cast<double>(static_cast<size_t>(n)))
                    throw Failure{part + ": cell " + CellName(cr, cc) + " names shared string \"" +
                                  v.text().get() + "\", which does not exist"};
                cell.kind = SheetCell::Kind::Text;
                cell.text = shared[static_cast<size_t>(n)];
            } else if (type == "str" || type == "d") {
                cell.kind = SheetCell::Kind::Text;
                cell.text = v.text().get();
            } else if (type == "b") {
                const std::string_view b = v.text().get();
                if (b != "0" && b != "1")
                    throw Failure{part + ": cell " + CellName(cr, cc) + " holds \"" + std::string(b) +
                                  "\", which is not a boolean"};
                cell.kind = SheetCell::Kind::Bool;
                cell.boolean = b == "1";
            } else if (type == "e") {
                // An error value such as "#N/A" does not end the read; its text is kept and the
                // kind lets the caller decide.
                cell.kind = SheetCell::Kind::Error;
                cell.text = v.text().get();
            } else if (type.empty() || type == "n") {
                if (!ParseNumber(v.text().get(), cell.number))
                    throw Failure{part + ": cell " + CellName(cr, cc) + " holds \"" + v.text().get() +
                                  "\", which is not a number"};
                cell.kind = SheetCell::Kind::Number;
            } else {
                throw Failure{part + ": cell " + CellName(cr, cc) + " has the unknown type \"" +
                              std::string(type) + "\""};
            }
            // Counts each stored value, even one that replaces an earlier cell at the same
            // position.
            if (++cellCount > limits.maxCells)
                throw Failure{"the sheet has more than " + std::to_string(limits.maxCells) + " cells"};
            // The row's entry is created here, with its first stored cell, so rows that hold
            // nothing but blank cells do not appear in the map.
            sheet.rows[r][cc] = std::move(cell);
        }
    }
    return sheet;
}

} // namespace

// Returns either a sheet or an error line. The sheet is assigned as the last step inside the try
// block, so a Failure at any earlier step leaves it unset.
SheetReadResult ReadFirstSheet(std::string_view bytes, const SheetLimits& limits) {
    SheetReadResult result;
    if (bytes.size() > limits.maxFileBytes) {
        result.error = "the file is larger than " + MiB(limits.maxFileBytes);
        return result;
    }
    Archive archive(bytes, limits);
    if (!archive.OpenError().empty()) {
        result.error = archive.OpenError();
        return result;
    }
    try {
        // The package's relationships name the workbook part; most writers put it here.
        std::string workbookPart = "xl/workbook.xml";
        // The usual path above stays in force when the package has no relationships part or names
        // no office document.
        if (archive.Has("_rels/.rels"))
            for (auto& [id, rel] : ReadRelationships(archive, ""))
                if (rel.type == "officeDocument") workbookPart = rel.target;
        auto workbook = ParseXml(archive, workbookPart);
        // "First" means the first entry in the workbook's list, whatever its part is called; that
        // may well be "sheet3.xml".
        pugi::xml_node first = Child(Child(Child(workbook->doc, "workbook"), "sheets"), "sheet");
        if (!first) throw Failure{workbookPart + " lists no sheet"};
        const std::string rid = RelationshipId(first);
        auto rels = ReadRelationships(archive, workbookPart);
        auto sheetRel = rels.find(rid);
        if (rid.empty() || sheetRel == rels.end())
            throw Failure{workbookPart + ": the first sheet's relationship \"" + rid + "\" is missing"};
        // Stays empty when the workbook has no such part, which is valid as long as no cell refers
        // to a shared string.
        std::vector<std::string> shared;
        for (auto& [id, rel] : rels)
            if (rel.type == "sharedStrings") shared = ReadSharedStrings(archive, rel.target, limits);
        Sheet sheet = ReadSheet(archive, sheetRel->second.target, shared, limits);
        sheet.name = first.attribute("name").value();
        result.sheet = std::move(sheet);
    } catch (const Failure& f) {
        result.error = f.message;
    } catch (const std::bad_alloc&) {
        result.error = "out of memory while reading the workbook";
    }
    return result;
}

// Loads the file whole, passes it to ReadFirstSheet and puts the path in front of any error.
SheetReadResult ReadFirstSheetFile(const std::filesystem::path& path, const SheetLimits& limits) {
    SheetReadResult result;
    const std::string name = path.string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        result.error = name + ": cannot open the file";
        return result;
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > limits.maxFileBytes) {
        result.error = name + ": the file is larger than " + MiB(limits.maxFileBytes);
        return result;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives fewer bytes than expected and counts as a
    // read error.
    if (static_cast<size_t>(in.gcount()) != bytes.size()) {
        result.error = name + ": cannot read the file";
        return result;
    }
    result = ReadFirstSheet(bytes, limits);
    if (!result.sheet) result.error = name + ": " + result.error;
    return result;
}

} // namespace GameBase::Tool
