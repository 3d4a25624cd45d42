#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace GameBase::Util {

/// Type-name strings of the stream: building them as the reference runtime spells them, and
/// reducing them to a form that compares equal whatever library names and versions a writer used.
class NrbfTypeName {
public:
    /// The system library as .NET Framework 4.x names it inside generic type names.
    static constexpr const char* MSCORLIB =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    /// "type, library" (an assembly-qualified name).
    static std::string Qualified(std::string_view type, std::string_view library);
    /// "definition[[arg0],[arg1]...]"; each argument is assembly-qualified already.
    static std::string Generic(std::string_view definition, std::initializer_list<std::string> qualifiedArgs);
    /// `Qualified(type, MSCORLIB)`.
    static std::string System(std::string_view type) { return Qualified(type, MSCORLIB); }

    /// The name with every library qualification dropped:
    /// "List`1[[System.Int32, mscorlib, Version=4.0.0.0, ...]]" -> "List`1[[System.Int32]]".
    /// nullopt when the name is malformed (unbalanced brackets, too deeply nested).
    static std::optional<std::string> Strip(std::string_view name);
};

} // namespace GameBase::Util
