#include "app/App.hpp"

namespace app {

int Main(int, char**) {
    return 0;
}

} // namespace app
