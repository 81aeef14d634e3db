/*
 * Calls ShareOneAllocatorPool before app::Main runs, then exits with app::Main's result.
 */
#include "app/App.hpp"
#include "engine/Memory.hpp"

int main(int argc, char** argv) {
    engine::ShareOneAllocatorPool();
    return app::Main(argc, argv);
}
