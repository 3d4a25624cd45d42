#pragma once
#include <iosfwd>
#include <string>

namespace App {

/// The settings the game cannot run a battle without (the physics layers; the game, car, turret,
/// level, wave, enemy, bullet, shoot and player-level tables), checked once at start before any battle: each
/// must load, hold rows, and the references between them must hold (the first car and turret, each level's
/// waves and map template, each wave's enemies). Every other setting falls back: a missing or broken one is
/// logged and its feature does nothing. Returns empty when the game can run, else one line naming the file
/// and the field.
std::string CheckSettings();

/// CheckSettings for a command: on a failure prints "varkoss: …" on `err` and returns false
/// (the caller exits with 2).
bool SettingsUsable(std::ostream& err);

} // namespace App
