#pragma once

namespace Varkoss {

/// Declared vocabulary; no behaviour depends on it.
enum class FaceDir : int { Left = 0, Right = 1 };

} // namespace Varkoss
