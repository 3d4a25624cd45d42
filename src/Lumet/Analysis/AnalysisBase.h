#pragma once
#include "Lumet/Analysis/AnalysisDefine.h"
#include "Lumet/Analysis/AnalysisValue.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace Lumet::Analysis {

/// The analytics interface, and its silent implementation: every operation does nothing.
class AnalysisBase {
public:
    virtual ~AnalysisBase() = default;

    virtual void Init() {}
    virtual void End() {}
    virtual void SetAccount(const std::string& uid, const std::string& nickName,
                            AccountType type = AccountType::Default) {
        (void)uid, (void)nickName, (void)type;
    }
    virtual void SetServer(const std::string& server) { (void)server; }
    virtual void SetLevel(int level) { (void)level; }
    virtual void SetGender(GenderType gender) { (void)gender; }
    virtual void SetAge(int age) { (void)age; }
    virtual void Pay(const std::string& requestID, const std::string& title, double price,
                     const std::string& currency, const std::string& payType = "Unknown") {
        (void)requestID, (void)title, (void)price, (void)currency, (void)payType;
    }
    virtual void PayFail(const std::string& requestID, const std::string& reason) {
        (void)requestID, (void)reason;
    }
    virtual void PaySuccess(const std::string& requestID) { (void)requestID; }
    virtual void Reward(double amount, const std::string& reason) { (void)amount, (void)reason; }
    virtual void Purchase(const std::string& itemName, int amount, double currency) {
        (void)itemName, (void)amount, (void)currency;
    }
    virtual void Use(const std::string& itemName, int amount) { (void)itemName, (void)amount; }
    virtual void MissionStart(const std::string& mission, MissionType type = MissionType::Unknown) {
        (void)mission, (void)type;
    }
    virtual void MissionCompleted(const std::string& mission) { (void)mission; }
    virtual void MissionFailed(const std::string& mission, const std::string& reason) {
        (void)mission, (void)reason;
    }
    /// The event with its pairs, the identity pairs first.
    virtual void Event(const std::string& eventID, const AnalysisParams& map) { (void)eventID, (void)map; }

    /// `args` is name, value, name, value, …: the player's identity and times go in front
    /// ("UserID", "RegisterTime", "EventTime", "RegisterVersion"), then the pairs go to the map form.
    void Event(const std::string& eventID, const std::vector<AnalysisValue>& args);
    void Event(const std::string& eventID, std::initializer_list<AnalysisValue> args = {}) {
        Event(eventID, std::vector<AnalysisValue>(args));
    }
};

} // namespace Lumet::Analysis
