#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Varkoss {

/// Where the battle's floors send analytics events without knowing the analytics layer: the
/// program (or a test) installs a sender for the run; without one the event is only logged.
class GameAnalytics {
public:
    /// The event's "name = value" pairs, in order.
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    using Sender = std::function<void(const std::string& eventID, const Pairs& pairs)>;

    static void Send(const std::string& eventID, const Pairs& pairs = {});
    /// Replaces the run's sender; an empty one goes back to logging.
    static void SetSender(Sender sender);
    /// The pairs as one text: "Type = Turret, Name = 3".
    static std::string Join(const Pairs& pairs);
};

} // namespace Varkoss
