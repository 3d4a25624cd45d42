#pragma once
#include "Tools/ExcelHandler.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Varkoss::Tools {

using GameBase::Tool::ExcelHandler;

/// One list of records held by a settings table, named "Table.list" ("TurretSetting.turretList").
struct TableList {
    std::string name;
    std::string table;   ///< "TurretSetting"
    std::string field;   ///< "turretList"
    std::string resPath; ///< "Setting/TurretSetting", below the assets folder
    std::string recordType;
    /// The list as the table holds it in the assets folder, to one sheet at `xlsx`.
    std::function<ExcelHandler::Result(const std::filesystem::path& xlsx)> exportList;
    /// The first sheet of `xlsx` in place of the list, written back to the table's file only when
    /// the whole sheet reads and the table then loads without a warning. Fields the sheet cannot
    /// hold are kept from the table's record of the same id (defaults for a new id).
    std::function<ExcelHandler::Result(const std::filesystem::path& xlsx)> importList;
};

/// Every list of records the settings tables hold, found through the tables' fields.
const std::vector<TableList>& AllTableLists();
const TableList* FindTableList(std::string_view name);

/// Points the loader at an assets folder (registering the table types once).
void UseAssets(const std::filesystem::path& dir);

} // namespace Varkoss::Tools
