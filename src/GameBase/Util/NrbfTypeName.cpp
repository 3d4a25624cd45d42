/*
 * Builds generic type names by joining strings, and reduces names by parsing them. For the
 * reduction, Type and Argument call each other over one shared cursor, m_pos, and append what is
 * kept to one output string. A failure at any level ends the whole parse and leaves that string
 * half filled, so Strip returns it only on success.
 */
#include "GameBase/Util/NrbfTypeName.h"

namespace GameBase::Util {

namespace {

// Bounds the recursion of Type and Argument, so a long run of opening brackets cannot exhaust the
// stack. The outermost type has depth 0, so 16 levels of arguments pass and a 17th fails.
constexpr int MAX_GENERIC_DEPTH = 16;

std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A recursive-descent reading of the .NET type-name grammar, far enough for generic arguments:
//   type := ident ( '[' arg (',' arg)* ']' )? ( '[' ']' )*
//   arg  := '[' type ( ',' library )? ']'  |  type
class Stripper {
public:
    explicit Stripper(std::string_view text) : m_text(text) {}

    // The whole text must be consumed: "A]" fails, and so does a top-level "A, lib", since a
    // library is accepted only inside a bracketed argument.
    bool Run(std::string& out) { return Type(out, 0) && m_pos == m_text.size(); }

private:
    bool Type(std::string& out, int depth) {
        if (depth > MAX_GENERIC_DEPTH) return false;
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != '[' && m_text[m_pos] != ']' && m_text[m_pos] != ',')
            ++m_pos;
        const std::string_view ident = Trim(m_text.substr(start, m_pos - start));
        // This also refuses "A[,]": its bracket is taken for an argument list whose first argument
        // is empty.
        if (ident.empty()) return false;
        out.append(ident);
        // Generic arguments: a '[' not directly followed by ']' (that would be an array suffix).
        if (Peek('[') && !Peek(']', 1)) {
            ++m_pos;
            out.push_back('[');
            for (bool first = true;; first = false) {
                if (!first) {
                    if (!Peek(',')) break;
                    ++m_pos;
                    out.push_back(',');
                }
                if (!Argument(out, depth)) return false;
            }
            if (!Peek(']')) return false;
            ++m_pos;
            out.push_back(']');
        }
        while (Peek('[') && Peek(']', 1)) {
            m_pos += 2;
            out.append("[]");
        }
        return true;
    }

    bool Argument(std::string& out, int depth) {
        // Without its own brackets an argument cannot carry a library, because a comma after it
        // starts the next argument.
        if (!Peek('[')) return Type(out, depth + 1);
        ++m_pos;
        out.push_back('[');
        if (!Type(out, depth + 1)) return false;
        if (Peek(',')) {
            // The library name: everything up to the bracket that closes this argument.
            while (m_pos < m_text.size() && m_text[m_pos] != ']') {
                if (m_text[m_pos] == '[') return false;
                ++m_pos;
            }
        }
        if (!Peek(']')) return false;
        ++m_pos;
        out.push_back(']');
        return true;
    }

    bool Peek(char c, size_t ahead = 0) const {
        return m_pos + ahead < m_text.size() && m_text[m_pos + ahead] == c;
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

} // namespace

std::string NrbfTypeName::Qualified(std::string_view type, std::string_view library) {
    std::string out(type);
    out.append(", ");
    out.append(library);
    return out;
}

std::string NrbfTypeName::Generic(std::string_view definition,
                                  std::initializer_list<std::string> qualifiedArgs) {
    std::string out(definition);
    out.push_back('[');
    bool first = true;
    for (const auto& arg : qualifiedArgs) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('[');
        out.append(arg);
        out.push_back(']');
    }
    out.push_back(']');
    return out;
}

std::optional<std::string> NrbfTypeName::Strip(std::string_view name) {
    std::string out;
    Stripper stripper(name);
    if (!stripper.Run(out)) return std::nullopt;
    return out;
}

} // namespace GameBase::Util
