// zyt_measure [pacing] [output] [program] [keys] [load]: the measurements that Google
// Benchmark does not fit (distributions, byte counts, a whole run of the
// program). With no argument, all of them.
// zyt_measure dump NAME: the bytes of each frame of the sequences whose
// name contains NAME, ours and ncurses's.
#include <cstdio>
#include <exception>
#include <string_view>

#include "measure/measurements.h"

int main(int argc, char** argv) {
    auto wanted = [&](std::string_view name) {
        if (argc < 2) return true;
        for (int i = 1; i < argc; ++i)
            if (name == argv[i]) return true;
        return false;
    };
    try {
        if (argc == 3 && std::string_view(argv[1]) == "dump") {
            zyt::bench::dumpOutput(argv[2]);
            return 0;
        }
        if (wanted("output")) zyt::bench::measureOutput();
        if (wanted("program")) zyt::bench::measureProgram();
        if (wanted("keys")) zyt::bench::measureKeyRates();
        if (wanted("load")) zyt::bench::measureLoad();
        if (wanted("pacing")) zyt::bench::measurePacing();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zyt_measure: %s\n", error.what());
        return 1;
    }
    return 0;
}
