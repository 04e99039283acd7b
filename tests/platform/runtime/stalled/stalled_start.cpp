// A program for the tests that end it with a signal. With "hold", its start never gives the loop back, as a long load
// would not; with "idle", the loop runs free. It says "started" once the start runs, and how `run` ended.

#include "platform/runtime/window/application.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv) {
    const bool holds = argc > 1 && std::string_view(argv[1]) == "hold";
    lm::runtime::Application application(argc, argv);
    const int code = application.run([holds] {
        std::puts("started");
        std::fflush(stdout);
        while (holds)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    });
    std::printf("ended %d, alarm left %u\n", code, alarm(0));
    std::fflush(stdout);
    return code;
}
