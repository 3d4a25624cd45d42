// varkoss-sheets: the settings tables' record lists to XLSX workbooks and back, for designers.
#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"
#include "Tools/TableLists.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Shared by --help, which prints it to stdout, and by Usage, which sends it to stderr behind the
// error.
const char* kUsage =
    "usage: varkoss-sheets export TABLE OUT.xlsx [--assets DIR]   one list (Setting.list) to a workbook\n"
    "       varkoss-sheets export-all DIR [--assets DIR]          every list to DIR/Setting.list.xlsx\n"
    "       varkoss-sheets import IN.xlsx TABLE [--assets DIR]    the first sheet back into the list's "
    "table\n"
    "       varkoss-sheets list                                   the lists that can be named\n"
    "  --assets DIR   the assets folder to read and write (default: the game's own)\n";

// Returns exit code 2 for a command line that cannot be understood; Fail's 1 means the command was
// understood but could not be carried out, so scripts can tell the two apart.
int Usage(const std::string& error) {
    std::fprintf(stderr, "varkoss-sheets: %s\n%s", error.c_str(), kUsage);
    return 2;
}

int Fail(const std::string& error) {
    std::fprintf(stderr, "varkoss-sheets: %s\n", error.c_str());
    return 1;
}

// Prints its own message when the name is unknown, so callers just return 1 on null and must not
// report it again.
const Varkoss::Tools::TableList* Find(const std::string& name) {
    const auto* entry = Varkoss::Tools::FindTableList(name);
    if (!entry)
        std::fprintf(stderr, "varkoss-sheets: no list '%s' (see: varkoss-sheets list)\n", name.c_str());
    return entry;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::filesystem::path assets;
    // Options may stand anywhere among the arguments and are acted on from left to right: a later
    // --assets replaces an earlier one, and --help ends the run as soon as it is reached. What
    // remains in `args` is the command and its operands.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets") {
            // An empty folder is refused because an empty `assets` means further down that the
            // option was not given.
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--assets needs a folder");
            assets = argv[++i];
        } else if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option '" + a + "'");
        } else {
            args.push_back(a);
        }
    }
    if (args.empty()) return Usage("no command");
    std::error_code ec;
    if (!assets.empty() && !std::filesystem::is_directory(assets, ec))
        return Fail("--assets " + assets.string() + ": not a folder");
    // Must come before any command: export and import both find their table files below the root
    // set here.
    Varkoss::Tools::UseAssets(assets.empty() ? Engine::Resources::Root() : assets);

    const std::string& command = args[0];
    // Each command also checks its operand count, so a known command with too few or too many
    // falls through to the Usage call at the end.
    if (command == "list" && args.size() == 1) {
        for (auto& entry : Varkoss::Tools::AllTableLists())
            std::printf("%s\t%s\t%s.json\n", entry.name.c_str(), entry.recordType.c_str(),
                        entry.resPath.c_str());
        return 0;
    }
    if (command == "export" && args.size() == 3) {
        const auto* entry = Find(args[1]);
        if (!entry) return 1;
        if (auto r = entry->exportList(args[2]); !r) return Fail(r.error);
        std::printf("%s → %s\n", entry->name.c_str(), args[2].c_str());
        return 0;
    }
    if (command == "export-all" && args.size() == 2) {
        const std::filesystem::path dir = args[1];
        std::filesystem::create_directories(dir, ec);
        // The folder's existence decides, not the result of create_directories, so a folder that
        // was already there is fine.
        if (!std::filesystem::is_directory(dir, ec)) return Fail(dir.string() + ": cannot make the folder");
        // A list that fails is reported and counted while the rest are still exported; one failure
        // is enough for exit code 1.
        int failed = 0;
        for (auto& entry : Varkoss::Tools::AllTableLists()) {
            const std::filesystem::path out = dir / (entry.name + ".xlsx");
            if (auto r = entry.exportList(out); !r) {
                std::fprintf(stderr, "varkoss-sheets: %s\n", r.error.c_str());
                ++failed;
            } else {
                std::printf("%s → %s\n", entry.name.c_str(), out.string().c_str());
            }
        }
        return failed ? 1 : 0;
    }
    if (command == "import" && args.size() == 3) {
        const auto* entry = Find(args[2]);
        if (!entry) return 1;
        if (auto r = entry->importList(args[1]); !r) return Fail(r.error);
        std::printf("%s ← %s (%s.json)\n", entry->name.c_str(), args[1].c_str(), entry->resPath.c_str());
        return 0;
    }
    // The command itself is not counted: `export X` has two entries in `args` and is reported as
    // 'export' with 1 arguments.
    return Usage("'" + command + "' with " + std::to_string(args.size() - 1) + " arguments is not a command");
}
