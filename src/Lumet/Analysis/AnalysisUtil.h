#pragma once
#include "Lumet/Analysis/AnalysisValue.h"

#include <vector>

namespace Lumet::Analysis {

class AnalysisUtil {
public:
    /// name, value, name, value, … → pairs in order. An odd list reports "Param should be pair!"
    /// and loses its last name; a name given twice keeps its first value (and is reported).
    static AnalysisParams ParamToDic(const std::vector<AnalysisValue>& args);
};

} // namespace Lumet::Analysis
