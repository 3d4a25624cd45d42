/*
 * Demangles a type's name and trims it to the last component, falling back to the raw name if
 * demangling fails.
 */
#include "GameBase/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace GameBase {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, since they may hold "::" too: A::Box<B::Item> becomes A::Box,
    // then Box; the other order would give Item>.
    if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

} // namespace GameBase
