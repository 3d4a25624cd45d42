#include "GameBase/TaskQueueManager.h"

#include "GameBase/GameMain.h"

namespace GameBase {

int64_t TaskQueueManager::QueueKey(std::string_view queueName) {
    // FNV-1a, then forced into [2^62, 2^63): above every int queue number.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : queueName) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    hash = (hash | (1ull << 62)) & ~(1ull << 63);
    return static_cast<int64_t>(hash);
}

Engine::Routine TaskQueueManager::WaitForSeconds(float timeSec) {
    co_yield timeSec;
}

bool TaskQueueManager::Enqueue(std::string_view queueName, Engine::Routine enumerator) {
    return Enqueue(QueueKey(queueName), std::move(enumerator));
}

bool TaskQueueManager::Enqueue(int queueNum, Engine::Routine enumerator) {
    return Enqueue(static_cast<int64_t>(queueNum), std::move(enumerator));
}

bool TaskQueueManager::Enqueue(int64_t key, Engine::Routine enumerator) {
    Entry& entry = m_queueDict[key];
    if (entry.removed) entry = Entry{}; // removed earlier in this frame's steps: a new queue
    if (entry.queue.IsFull()) return false;
    TaskMember* member = m_pool.Request();
    member->enumerator = std::move(enumerator);
    entry.queue.Enqueue(member);
    return true;
}

void TaskQueueManager::RemoveQueue(std::string_view queueName) {
    RemoveQueue(QueueKey(queueName));
}

void TaskQueueManager::RemoveQueue(int queueNum) {
    RemoveQueue(static_cast<int64_t>(queueNum));
}

void TaskQueueManager::RemoveQueue(int64_t key) {
    auto it = m_queueDict.find(key);
    if (it == m_queueDict.end()) return;
    TaskQueue& queue = it->second.queue;
    while (TaskMember* member = queue.Dequeue()) {
        // The running step's coroutine cannot be torn down under it; StepQueue frees it after.
        if (member == m_stepping)
            m_steppingDropped = true;
        else
            Release(member);
    }
    if (m_updating)
        it->second.removed = true; // the walk over the queues holds this entry
    else
        m_queueDict.erase(it);
}

size_t TaskQueueManager::TaskCount(int64_t key) const {
    auto it = m_queueDict.find(key);
    return it == m_queueDict.end() || it->second.removed ? 0 : it->second.queue.Count();
}

size_t TaskQueueManager::QueueCount() const {
    size_t n = 0;
    for (auto& [key, entry] : m_queueDict)
        n += !entry.removed;
    return n;
}

void TaskQueueManager::Release(TaskMember* member) {
    member->enumerator = Engine::Routine{};
    m_pool.GiveBack(member);
}

void TaskQueueManager::Update() {
    const float now = GameMain::Instance()->GameTime();
    m_updating = true;
    // A std::map walk survives tasks that add queues; removed ones are only marked meanwhile.
    for (auto& [key, entry] : m_queueDict)
        if (!entry.removed) StepQueue(entry.queue, now);
    m_updating = false;
    std::erase_if(m_queueDict, [](const auto& item) { return item.second.removed; });
}

void TaskQueueManager::StepQueue(TaskQueue& queue, float now) {
    TaskMember* member = queue.Peek();
    if (!member || !(now > queue.nextExecuteTime)) return;
    m_stepping = member;
    m_steppingDropped = false;
    const bool more = member->enumerator.MoveNext();
    m_stepping = nullptr;
    if (m_steppingDropped) {
        Release(member);
        return;
    }
    if (!more) {
        queue.Dequeue();
        Release(member);
        return;
    }
    // Nothing, end-of-frame or a nested routine's frame step: go on next frame.
    if (member->enumerator.CurrentKind() == Engine::YieldKind::Seconds)
        queue.nextExecuteTime = now + member->enumerator.CurrentSeconds();
}

void TaskQueueManager::OnDestroy() {
    for (auto& [key, entry] : m_queueDict)
        while (TaskMember* member = entry.queue.Dequeue())
            Release(member);
    m_queueDict.clear();
}

} // namespace GameBase
