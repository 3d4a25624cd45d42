#pragma once
#include <ostream>
#include <string>

namespace App {

/// `varkoss profile dump`: prints the profile of the current data folder, loaded and repaired
/// as the game would (a missing or unreadable one becomes a new profile, saved at once), as
/// JSON with the 29 field names. Exit code 0, or 1 when the preference store cannot be opened.
int RunProfileDump(std::ostream& out, std::ostream& err);

/// `varkoss profile load FILE`: reads a profile in the JSON shape of `dump`, checks it and
/// saves it as the profile. Exit code 0 when saved; 2 when the file cannot be read or is
/// refused (unknown field, wrong type, value out of range), with one line on `err` and nothing
/// saved; 1 when the preference store fails.
int RunProfileLoad(const std::string& file, std::ostream& out, std::ostream& err);

} // namespace App
