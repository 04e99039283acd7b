#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

namespace lm::service {

/// How many long computations (the password hashes) the service runs at once, learnt from how they fare. The process
/// may run on some of the machine's processors (`allowed()`), and a machine that other work shares gives it a part of
/// those that no call tells. Computations that spend much of their time waiting for a processor mean more run than get
/// one: every request then waits as long for a processor, a check that the service is alive included, and the
/// computations end no sooner. So the count follows what the computations really get, starting from all but one of
/// the processors allowed, which is left to the requests that compute little.
class Processors {
public:
    /// Below this share of their time on a processor, computations waited too long; above `EnoughShare`, they hardly
    /// waited.
    static constexpr double TooLittleShare = 0.35;
    static constexpr double EnoughShare = 0.6;

    explicit Processors(int most);

    /// The processors that the process may run on.
    static int allowed();
    /// The processor time that the calling thread has had.
    static std::chrono::nanoseconds threadTime();
    /// For the whole process.
    static Processors& shared();

    /// How many computations may run at once.
    int count() const { return _count; }

    /// After a computation that could use a processor throughout: its processor time, its duration, and whether others
    /// waited meanwhile to start one. Once as many have ended as the count allows, it falls if they had too little of a
    /// processor, or rises by one if they had enough and others waited.
    void tell(std::chrono::nanoseconds used, std::chrono::nanoseconds took, bool othersWaited);

private:
    const int _most;
    std::atomic<int> _count;
    std::mutex _mutex;
    std::chrono::nanoseconds _used{};
    std::chrono::nanoseconds _took{};
    int _told = 0;
    bool _othersWaited = false;
};

} // namespace lm::service
