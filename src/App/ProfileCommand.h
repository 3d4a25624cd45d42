#pragma once
#include <ostream>
#include <string>

namespace App {

/// `varkoss profile dump`: prints the profile of the current data folder as JSON with the 29
/// field names, loaded and repaired as the game would, and writes nothing. Exit code 0; 1 with
/// one line on `err` when the store cannot be read (nothing printed), when the saved value
/// cannot be read (a new profile is printed) or when a game owns the data folder.
int RunProfileDump(std::ostream& out, std::ostream& err);

/// `varkoss profile load FILE`: reads a profile in the JSON shape of `dump` (every field given),
/// checks it against the game's limits and tables and saves it as the profile. Exit code 0 when
/// saved; 2 when the file cannot be read or is refused, with one line on `err` and nothing
/// saved; 1 when the store fails or another process owns the data folder.
int RunProfileLoad(const std::string& file, std::ostream& out, std::ostream& err);

} // namespace App
