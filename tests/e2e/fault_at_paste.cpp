// A fault put into the real tool by the crash tests, never part of what users run: preloaded into
// pakto (LD_PRELOAD), it stands in front of XCB's XTEST call and, at the first press of the key code
// PAKTO_TEST_FAULT_KEYCODE (the V of the first paste, with the Ctrl already down), fails the way
// PAKTO_TEST_FAULT says, on the batch's own thread: "exception" throws what no part of the tool
// knows, "uncaught" throws on a thread of its own that nothing catches on, "abort" aborts, "segv"
// writes through a null pointer.

#include <dlfcn.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace {

using FakeInput = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, uint8_t, uint32_t, xcb_window_t, int16_t, int16_t,
                                        uint8_t);

struct NoKnownType {};

void fail(const std::string& how) {
    if (how == "exception") throw NoKnownType{};
    if (how == "uncaught") std::thread([] { throw NoKnownType{}; }).join();
    if (how == "abort") std::abort();
    if (how == "segv") *static_cast<volatile int*>(nullptr) = 1;
}

bool isTheFaultsKey(uint8_t type, uint8_t detail) {
    static bool failed = false;
    const char* keycode = std::getenv("PAKTO_TEST_FAULT_KEYCODE");
    if (failed || type != XCB_KEY_PRESS || !keycode || std::atoi(keycode) != detail) return false;
    failed = true;
    return true;
}

}  // namespace

extern "C" xcb_void_cookie_t xcb_test_fake_input_checked(xcb_connection_t* c, uint8_t type, uint8_t detail,
                                                         uint32_t time, xcb_window_t root, int16_t x, int16_t y,
                                                         uint8_t device) {
    if (isTheFaultsKey(type, detail)) {
        const char* how = std::getenv("PAKTO_TEST_FAULT");
        fail(how ? how : "");
    }
    static const auto real = reinterpret_cast<FakeInput>(dlsym(RTLD_NEXT, "xcb_test_fake_input_checked"));
    return real(c, type, detail, time, root, x, y, device);
}
