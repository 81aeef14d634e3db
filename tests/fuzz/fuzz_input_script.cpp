// The --input script parser: a refused script holds no event; an accepted one keeps time order
// and the press/release pairing.
#include "FuzzSupport.hpp"
#include "app/InputScript.hpp"

#include <cassert>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::InputScript s = app::InputScript::Parse("fuzz", fuzz::Text(data, size));
    if (!s.error().empty()) {
        assert(s.events().empty());
        for (char c : s.error())
            assert(static_cast<unsigned char>(c) >= 0x20);
        return 0;
    }
    double last = 0;
    bool down = false;
    for (const auto& e : s.events()) {
        assert(e.time >= last);
        last = e.time;
        using Kind = app::InputScript::Event::Kind;
        assert(e.kind != Kind::Press || !down);
        assert(e.kind != Kind::Release || down);
        if (e.kind == Kind::Press) down = true;
        if (e.kind == Kind::Release) down = false;
    }
    return 0;
}
