// The platform edition: the user logs in, and the modules come from the web service.

#include "entry/main_entry.h"

int main(int argc, char** argv) {
    return lm::runProgram(argc, argv, &lm::make<lm::Main>);
}
