// The command-line parser on any argument list (arguments split at NUL bytes): it accepts or
// refuses with a reason that is safe to print.
#include "FuzzSupport.hpp"
#include "app/Options.hpp"

#include <cassert>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(std::move(current));
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    args.push_back(std::move(current));
    app::ParseResult r = app::ParseOptions(args);
    for (char c : r.error)
        assert(static_cast<unsigned char>(c) >= 0x20 || c == '\n');
    if (r.error.empty()) {
        const app::Options& o = r.options;
        assert(!o.level || (*o.level >= 1 && *o.level <= 720));
        assert(o.at.empty() || o.at.front() >= 0);
        assert(!(o.level && o.classicStage));
    }
    return 0;
}
