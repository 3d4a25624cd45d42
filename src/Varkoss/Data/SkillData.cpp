/*
 * Fills in a skill description by successive passes over a copy of desc. A placeholder that
 * matches no parameter stays in the text.
 */
#include "Varkoss/Data/SkillData.h"

#include "Varkoss/Data/ParamText.h"

namespace Varkoss {

namespace {
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop would never end.
    if (from.empty()) return;
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size(); // never rescan inserted text: a value holding "{x}" stays as written
    }
}
} // namespace

std::string SkillData::GetDesc() const {
    std::string text = desc;
    ReplaceAll(text, "{coldDown}", ParamText::FormatFloat(coldDown));
    ReplaceAll(text, "{level}", std::to_string(level));
    // A free parameter named level has no effect here: its placeholder is already replaced.
    for (const auto& [key, value] : CustomDataDict())
        ReplaceAll(text, "{" + key + "}", value);
    return text;
}

} // namespace Varkoss
