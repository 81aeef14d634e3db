#pragma once
// A one-line progress bar on the terminal: plays done, rate and time left. Silent when the
// stream is not a terminal, so logs and pipes stay clean.

#include <chrono>
#include <cstdio>

namespace autoplay {

class ProgressBar {
public:
    ProgressBar(std::FILE* out, long total);
    // One more play done; redraws at most ten times a second.
    void Step();
    // Draws the final state and ends the line.
    void Finish();
    double Seconds() const;

private:
    void Draw();

    std::FILE* out_;
    long total_;
    long done_ = 0;
    bool terminal_;
    std::chrono::steady_clock::time_point start_, lastDraw_;
};

} // namespace autoplay
