/*
 * Runs the periodic table as a program with RevedizaVarezMain as its entry object.
 */
#include "table/revediza_varez_main.h"

int main(int argc, char** argv) {
    return lm::runProgram(argc, argv, &lm::make<lm::RevedizaVarezMain>);
}
