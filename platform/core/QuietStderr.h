#pragma once
// Holds back what libraries print straight to stderr while it lives (their own complaints about
// a missing sound card or display), so the console shows the game's one line about it instead.

namespace platform {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace platform
