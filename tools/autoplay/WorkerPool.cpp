/*
 * Plays a plan's jobs in this process or on forked children, each joined to the parent by two
 * pipes. The parent first hands out up to two jobs per child, then polls the result pipes: a
 * result read frees a slot, goes to the callback and lets the next job out. Once nothing is in
 * flight, a job of level 0 ends each child's loop and the parent reaps them. The caller must
 * ignore SIGPIPE beforehand, or a write to a dead child kills the parent instead of failing.
 */
#include "WorkerPool.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <type_traits>

namespace autoplay {

namespace {

static_assert(std::is_trivially_copyable_v<PlayJob> && std::is_trivially_copyable_v<PlayResult>,
              "jobs and results cross the pipes as raw bytes");

// Whole-record reads and writes; false at end of file or on an error.
bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // A pipe may take only part of the record, so the loop goes on from where the last write
        // stopped.
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

// The parent's side of one child; busy counts the jobs written but not yet answered. With alive
// false it gets no more jobs and is not polled, but it stays in the pool to be closed and reaped.
struct Worker {
    pid_t pid = -1;
    int requests = -1; // parent writes jobs here
    int results = -1;  // parent reads results here
    int busy = 0;
    bool alive = true;
};

// Jobs in flight per worker: one running, one waiting, so a worker never idles on the pipe.
constexpr int IN_FLIGHT = 2;

} // namespace

void WorkerPool::WorkerLoop(int requests, int results, uint64_t seed, PlayerKind kind) {
    PlayJob job;
    while (ReadAll(requests, &job, sizeof job) && job.level > 0) {
        // The seed comes from the run, level and play, not from the worker that happens to get the
        // job.
        const PlayResult r = LevelPlayer::Play(
            job.level, job.play, LevelPlayer::PlaySeed(seed, job.level, job.play), kind);
        if (!WriteAll(results, &r, sizeof r)) break;
    }
}

bool WorkerPool::Run(const PlayPlan& plan, int workers, uint64_t seed, PlayerKind kind,
                     const OnResult& onResult) {
    if (workers <= 1) {
        for (size_t i = 0; i < plan.Count(); ++i) {
            const PlayJob job = plan.At(i);
            onResult(LevelPlayer::Play(job.level, job.play,
                                       LevelPlayer::PlaySeed(seed, job.level, job.play), kind));
        }
        return true;
    }
    // Text still in stdio buffers would be copied into each child and could come out twice.
    std::fflush(nullptr);
    std::vector<Worker> pool;
    for (int i = 0; i < workers && size_t(i) < plan.Count(); ++i) {
        int down[2], up[2];
        if (pipe(down) != 0) break;
        if (pipe(up) != 0) {
            close(down[0]);
            close(down[1]);
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            // Holding this write end itself, the child would never see end of file once the parent
            // is gone.
            close(down[1]);
            close(up[0]);
            // The pipes of the workers forked before this one belong to the parent.
            for (const Worker& w : pool) {
                close(w.requests);
                close(w.results);
            }
            WorkerLoop(down[0], up[1], seed, kind);
            _exit(0);
        }
        close(down[0]);
        // While the parent kept this end open, a dead child's result pipe would never report end
        // of file.
        close(up[1]);
        if (pid < 0) {
            close(down[1]);
            close(up[0]);
            break;
        }
        pool.push_back(Worker{pid, down[1], up[0]});
    }
    // Reached when the first pipe or fork failed, or when the plan is empty.
    if (pool.empty()) return Run(plan, 1, seed, kind, onResult);

    size_t next = 0;
    auto feed = [&](Worker& w) {
        while (w.alive && w.busy < IN_FLIGHT && next < plan.Count()) {
            const PlayJob job = plan.At(next);
            if (!WriteAll(w.requests, &job, sizeof job)) {
                w.alive = false;
                break;
            }
            // Moves on only after a whole write, so a job that a dead worker could not take can
            // still go to another.
            ++next;
            ++w.busy;
        }
    };
    for (Worker& w : pool)
        feed(w);
    bool ok = true;
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : pool)
            if (w.alive && w.busy > 0) {
                fds.push_back(pollfd{w.results, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up sets revents too, so a child's death shows up here as a failing read.
            if (fds[i].revents == 0) continue;
            Worker& w = *owners[i];
            PlayResult r;
            if (!ReadAll(w.results, &r, sizeof r)) {
                w.alive = false;
                ok = false;
                continue;
            }
            --w.busy;
            onResult(r);
            feed(w);
        }
    }
    for (Worker& w : pool) {
        const PlayJob stop{};
        WriteAll(w.requests, &stop, sizeof stop);
        close(w.requests);
        close(w.results);
    }
    for (Worker& w : pool) {
        int status = 0;
        waitpid(w.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }
    // A dead worker's unplayed jobs are lost, not silently dropped.
    return ok && next == plan.Count();
}

} // namespace autoplay
