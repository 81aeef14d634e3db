/*
 * Counts finished plays and redraws one terminal line with a bar, the rate and the time left, all
 * worked out from the count and a steady clock.
 */
#include "ProgressBar.hpp"

#include <unistd.h>

#include <string>

namespace autoplay {

ProgressBar::ProgressBar(std::FILE* out, long total)
    : out_(out), total_(total), terminal_(isatty(fileno(out)) == 1),
      start_(std::chrono::steady_clock::now()), lastDraw_(start_) {}

double ProgressBar::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ProgressBar::Step() {
    ++done_;
    const auto now = std::chrono::steady_clock::now();
    if (terminal_ && now - lastDraw_ >= std::chrono::milliseconds(100)) {
        lastDraw_ = now;
        Draw();
    }
}

void ProgressBar::Finish() {
    // Draws without regard to the 100 ms limit, since Step may have skipped the last plays.
    if (!terminal_) return;
    Draw();
    std::fputc('\n', out_);
    std::fflush(out_);
}

void ProgressBar::Draw() {
    constexpr int WIDTH = 30;
    const double fraction = total_ > 0 ? double(done_) / double(total_) : 1;
    // 50 of 200 plays fill int(7.5) = 7 of 30 places; after 25 s the rate is 2 per second and the
    // 150 left take 1m15s. done_ must not exceed total_, or the count of dots turns negative.
    const int filled = int(fraction * WIDTH);
    const double seconds = Seconds();
    const double rate = seconds > 0 ? double(done_) / seconds : 0;
    const long left = rate > 0 ? long(double(total_ - done_) / rate) : 0;
    std::string bar(size_t(filled), '#');
    bar.append(size_t(WIDTH - filled), '.');
    std::fprintf(out_, "\r[%s] %ld/%ld plays  %.1f plays/s  %ldm%02lds left ", bar.c_str(), done_,
                 total_, rate, left / 60, left % 60);
    std::fflush(out_);
}

} // namespace autoplay
