/*
 * Drives timed coroutines on one shared Scheduler. Start wraps a sequence in a Task and runs it to
 * its first wait; the wait types store a WaitRequest in that task through SetWait, and Resume
 * tests the request with Ready before running the task again. Awaiting a child moves the task's
 * leaf to the child and back, all inside the loop in Run. Stop and StopOwner only set flags;
 * frames are destroyed in Compact, after the walk, or in Clear.
 */
#include "platform/sequence.h"

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "scheduler.h"
#include "time_state.h"

#include <algorithm>
#include <exception>
#include <string>

namespace ark {

// Awaiting a child: hand the task over to it; the scheduler's loop resumes it next.
void Sequence::await_suspend(handle_type awaiting) noexcept {
    detail::Task* task = awaiting.promise().task;
    auto& child = handle_.promise();
    child.parent = awaiting;
    child.task = task;
    task->leaf = handle_;
    task->resumeNow = true;
}

// The parent continues here once the child has finished, so an error held in the child's promise
// is thrown again inside the parent, which can catch it. An error in the root's promise is logged
// by Run instead.
void Sequence::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

// A finished child hands control back to its parent, again through the loop, never by a
// nested resume: a thousand sequences that finish at once cost no stack.
void Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (!p.task) return;
    if (p.parent) {
        p.task->leaf = p.parent;
        p.task->resumeNow = true;
    } else {
        p.task->done = true;
    }
}

bool Coroutine::running() const {
    return detail::Scheduler::Get().IsRunning(id);
}

namespace detail {

Task::~Task() {
    if (root) root.destroy();  // destroys awaited children too: their Sequence lives in the frame
}

void SetWait(Sequence::handle_type h, WaitRequest request) {
    Task* task = h.promise().task;
    if (!task) return;
    task->wait = std::move(request);
}

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

// The first stretch runs before this returns, so the sequence may already have ended when the
// caller gets the id. An invalid sequence gives 0, which IsRunning reports as not running.
uint64_t Scheduler::Start(Component* owner, Sequence sequence) {
    if (!sequence.valid()) return 0;
    auto task = std::make_unique<Task>();
    task->id = nextId_++;
    task->root = sequence.release();
    task->leaf = task->root;
    task->owner = owner;
    task->ownerId = owner ? owner->id() : ObjectId{};
    task->root.promise().task = task.get();
    Task* raw = task.get();
    // The list holds pointers, so raw stays valid if the sequence starts others and the vector
    // reallocates.
    tasks_.push_back(std::move(task));
    Run(*raw);
    return raw->id;
}

// Goes round once more for each switch between parent and child: awaiting a child makes it the
// leaf and sets resumeNow, and the child's end does the same for the parent. The loop ends at a
// real wait, at the end of the root or when the task is stopped.
void Scheduler::Run(Task& task) {
    task.running = true;
    do {
        // Both are reset before the resume because the resume itself sets them; resetting
        // afterwards would wipe the new request.
        task.resumeNow = false;
        task.wait = {};
        task.leaf.resume();
    } while (task.resumeNow && !task.done && !task.stopped);
    task.running = false;
    if (task.done) {
        if (auto& err = task.root.promise().error) {
            std::string what = "unknown failure";
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            // The owner may have been destroyed during the run, so its pointer is followed only if
            // the id still resolves.
            std::string owner = task.owner && Object::Lookup(task.ownerId)
                                    ? task.owner->gameObject().name()
                                    : std::string("(none)");
            log::Error("a timed sequence on '" + owner + "' ended with an error: " + what);
        }
    }
    if (task.done || task.stopped) dirty_ = true;
}

// Only flags the task, since it may be the one calling, and a running frame can't be destroyed
// under itself.
void Scheduler::Stop(uint64_t id) {
    for (auto& t : tasks_)
        if (t->id == id && !t->done) {
            t->stopped = true;
            dirty_ = true;
        }
}

void Scheduler::StopOwner(const Component* owner) {
    for (auto& t : tasks_)
        if (t->owner == owner) {
            t->stopped = true;
            t->owner = nullptr;
            dirty_ = true;
        }
}

bool Scheduler::IsRunning(uint64_t id) const {
    if (id == 0) return false;
    for (const auto& t : tasks_)
        if (t->id == id) return !t->done && !t->stopped;
    return false;
}

// Stamps hold a wait until a later frame or step: a NextFrame stored at frame 10 is ready at 11.
// The timed waits need a later frame as well as the time, so even 0 seconds lasts until the next
// frame. The 1e-7 absorbs rounding: 1.99999995 counts as 2.
bool Scheduler::Ready(const Task& t, Phase phase) const {
    const TimeState& ts = timeState();
    const WaitRequest& w = t.wait;
    switch (w.kind) {
        case WaitKind::FixedStep:
            return phase == Phase::FixedStep && ts.fixedStepCount > w.stamp;
        case WaitKind::EndOfFrame:
            return phase == Phase::EndOfFrame && ts.endOfFrameStamp >= w.stamp;
        case WaitKind::None:
        case WaitKind::NextFrame:
            return phase == Phase::Frame && ts.frameStamp > w.stamp;
        case WaitKind::Seconds:
            return phase == Phase::Frame && ts.frameStamp > w.stamp && ts.time + 1e-7 >= w.until;
        case WaitKind::RealSeconds:
            return phase == Phase::Frame && ts.frameStamp > w.stamp &&
                   ts.realtime + 1e-7 >= w.until;
        // An empty condition counts as met.
        case WaitKind::Until:
            return phase == Phase::Frame && ts.frameStamp > w.stamp &&
                   (!w.condition || w.condition());
    }
    return false;
}

void Scheduler::Resume(Phase phase) {
    // Sequences started during this walk wait for their own moment; only the ones present
    // now are considered.
    const size_t count = tasks_.size();
    // Walks by index because a resumed sequence can call Start and grow the vector.
    for (size_t i = 0; i < count; ++i) {
        Task* t = tasks_[i].get();
        if (t->done || t->stopped || t->running) continue;
        if (t->owner && !Object::Lookup(t->ownerId)) {
            t->stopped = true;
            dirty_ = true;
            continue;
        }
        if (Ready(*t, phase)) Run(*t);
    }
    Compact();
}

void Scheduler::Compact() {
    if (!dirty_) return;
    // Reset before the frames go, so that a destructor which stops another sequence can set it
    // again for the next Compact.
    dirty_ = false;
    // Destroying a frame can run destructors that start or stop sequences, so move the dead
    // ones out first and let them go after the list is consistent again.
    std::vector<std::unique_ptr<Task>> dead;
    auto keep = std::stable_partition(tasks_.begin(), tasks_.end(), [](const auto& t) {
        // A running task stays even when stopped, as its frame is still executing; Run sets dirty_
        // again when it returns.
        return t->running || !(t->done || t->stopped);
    });
    std::move(keep, tasks_.end(), std::back_inserter(dead));
    tasks_.erase(keep, tasks_.end());
    dead.clear();
}

// Empties the list before destroying any frame, so destructors that call Start or Stop never meet
// a half-cleared list.
void Scheduler::Clear() {
    auto all = std::move(tasks_);
    tasks_.clear();
    all.clear();
}

}  // namespace detail

namespace {
uint64_t FrameStamp() {
    return detail::timeState().frameStamp;
}
}  // namespace

void NextFrame::await_suspend(Sequence::handle_type h) const {
    detail::SetWait(h, {detail::WaitKind::NextFrame, 0, {}, FrameStamp()});
}
void WaitForEndOfFrame::await_suspend(Sequence::handle_type h) const {
    // Resumes at the next end-of-frame phase, which is this frame's unless we are in it.
    detail::SetWait(h,
                    {detail::WaitKind::EndOfFrame, 0, {}, detail::timeState().endOfFrameStamp + 1});
}
void WaitForFixedUpdate::await_suspend(Sequence::handle_type h) const {
    detail::SetWait(h, {detail::WaitKind::FixedStep, 0, {}, detail::timeState().fixedStepCount});
}
void WaitForSeconds::await_suspend(Sequence::handle_type h) const {
    detail::SetWait(
        h, {detail::WaitKind::Seconds, detail::timeState().time + seconds, {}, FrameStamp()});
}
void WaitForSecondsRealtime::await_suspend(Sequence::handle_type h) const {
    detail::SetWait(
        h,
        {detail::WaitKind::RealSeconds, detail::timeState().realtime + seconds, {}, FrameStamp()});
}
void WaitUntil::await_suspend(Sequence::handle_type h) const {
    detail::SetWait(h, {detail::WaitKind::Until, 0, condition, FrameStamp()});
}
void WaitWhile::await_suspend(Sequence::handle_type h) const {
    auto c = condition;
    detail::SetWait(h, {detail::WaitKind::Until, 0, [c] { return !c || !c(); }, FrameStamp()});
}
// Captures only the id: once that task has ended, been stopped or been removed, IsRunning is false
// and the wait ends at the next frame phase.
void WaitForCoroutine::await_suspend(Sequence::handle_type h) const {
    const uint64_t id = coroutine.id;
    detail::SetWait(h, {detail::WaitKind::Until, 0,
                        [id] { return !detail::Scheduler::Get().IsRunning(id); }, FrameStamp()});
}

}  // namespace ark
