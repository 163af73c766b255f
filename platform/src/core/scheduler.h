/*
 * Keeps suspended coroutines as tasks and resumes those whose wait has ended when a phase comes
 * round. Start runs a new sequence at once up to its first wait, and Resume continues the ready
 * ones. Stopping only flags a task; Compact removes it later.
 */
#pragma once
// The engine's list of running sequences and the phases at which they resume.
#include "platform/object.h"
#include "platform/sequence.h"

#include <memory>
#include <vector>

namespace ark {
class Component;
}

namespace ark::detail {

struct Task {
    uint64_t id = 0;
    Sequence::handle_type root;
    Sequence::handle_type leaf;  // innermost sequence, the one to resume
    Component* owner = nullptr;
    ObjectId ownerId;
    WaitRequest wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
    // Set when leaf has changed hands, telling Run to resume again at once.
    bool resumeNow = false;

    ~Task();
};

enum class Phase { Frame, EndOfFrame, FixedStep };

class Scheduler {
  public:
    static Scheduler& Get();
    uint64_t Start(Component* owner, Sequence sequence);
    void Stop(uint64_t id);
    void StopOwner(const Component* owner);
    bool IsRunning(uint64_t id) const;
    void Resume(Phase phase);
    void Clear();
    size_t count() const { return tasks_.size(); }

  private:
    void Run(Task& task);
    bool Ready(const Task& task, Phase phase) const;
    void Compact();
    std::vector<std::unique_ptr<Task>> tasks_;
    uint64_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace ark::detail
