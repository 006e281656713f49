#pragma once
// Starts the programs a bench measures from a small process forked when the bench begins.
//
// Linux keeps a process's peak resident size across exec: a program started by a large
// process (a bench holding a 3-million-event store) begins with the parent's pages and reports
// them as its own peak. A helper forked before the bench grows starts each program instead, so
// every program's peak is its own.
//
//     SmallSpawner::start();                          // first thing in main()
//     auto run = SmallSpawner::run(program, {"stats", "--json"});
//     run.seconds, run.peakMegabytes

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace lexivo::bench {

struct ProcessRun {
    double seconds = 0;
    double peakMegabytes = 0;
};

class SmallSpawner {
public:
    // Forks the helper; call it before the bench allocates much.
    static void start() { instance(); }

    // Runs the program with the arguments and the bench's environment as it is now, its
    // standard output thrown away; throws when it cannot be started or does not exit with 0.
    static ProcessRun run(const std::string& program, const std::vector<std::string>& arguments) {
        SmallSpawner& self = instance();
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) environment.emplace_back(*e);
        self.sendList(words);
        self.sendList(environment);
        Reply reply{};
        if (!readAll(self.replies_, &reply, sizeof reply)) throw std::runtime_error("the spawner is gone");
        if (reply.spawnError != 0) throw std::runtime_error("could not start " + program);
        if (reply.exitStatus != 0) throw std::runtime_error(program + " failed");
        return {reply.seconds, reply.peakMegabytes};
    }

private:
    struct Reply {
        double seconds;
        double peakMegabytes;
        int spawnError;
        int exitStatus;
    };

    static SmallSpawner& instance() {
        static SmallSpawner spawner;
        return spawner;
    }

    SmallSpawner() {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) throw std::runtime_error("pipe failed");
        const pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            serve(toChild[0], toParent[1]);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        requests_ = toChild[1];
        replies_ = toParent[0];
        pid_ = pid;
    }

    ~SmallSpawner() {
        ::close(requests_);  // the helper reads the end and leaves
        ::close(replies_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    static bool readAll(int fd, void* data, std::size_t size) {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = ::read(fd, bytes, size);
            if (got <= 0) return false;
            bytes += got, size -= static_cast<std::size_t>(got);
        }
        return true;
    }

    static bool writeAll(int fd, const void* data, std::size_t size) {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t put = ::write(fd, bytes, size);
            if (put <= 0) return false;
            bytes += put, size -= static_cast<std::size_t>(put);
        }
        return true;
    }

    void sendList(const std::vector<std::string>& list) const {
        const auto count = static_cast<std::uint32_t>(list.size());
        bool ok = writeAll(requests_, &count, sizeof count);
        for (const auto& s : list) {
            const auto length = static_cast<std::uint32_t>(s.size());
            ok = ok && writeAll(requests_, &length, sizeof length) && writeAll(requests_, s.data(), s.size());
        }
        if (!ok) throw std::runtime_error("the spawner is gone");
    }

    static bool readList(int fd, std::vector<std::string>& list) {
        std::uint32_t count = 0;
        if (!readAll(fd, &count, sizeof count)) return false;
        list.assign(count, {});
        for (auto& s : list) {
            std::uint32_t length = 0;
            if (!readAll(fd, &length, sizeof length)) return false;
            s.resize(length);
            if (!readAll(fd, s.data(), length)) return false;
        }
        return true;
    }

    static std::vector<char*> pointers(std::vector<std::string>& strings) {
        std::vector<char*> result;
        result.reserve(strings.size() + 1);
        for (auto& s : strings) result.push_back(s.data());
        result.push_back(nullptr);
        return result;
    }

    // The helper's loop: one program a request, until the bench closes its end.
    [[noreturn]] static void serve(int requests, int replies) {
        std::vector<std::string> words, environment;
        while (readList(requests, words) && readList(requests, environment) && !words.empty()) {
            auto argv = pointers(words);
            auto envp = pointers(environment);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            const auto begin = std::chrono::steady_clock::now();
            pid_t pid = 0;
            Reply reply{};
            reply.spawnError = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
            posix_spawn_file_actions_destroy(&actions);
            if (reply.spawnError == 0) {
                int status = 0;
                struct rusage usage {};
                ::wait4(pid, &status, 0, &usage);
                reply.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                reply.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
                reply.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (!writeAll(replies, &reply, sizeof reply)) break;
        }
        ::_exit(0);
    }

    int requests_ = -1, replies_ = -1;
    pid_t pid_ = -1;
};

}  // namespace lexivo::bench
