// Another program that polls Esc through the asynchronous key state, as hotkey tools and games do.
// Each call takes the "pressed since the last call" bit for itself, so a tool that read only that bit
// would miss a quick tap whenever this one asked first. Runs until it is ended.
#include <windows.h>

int main() {
    for (;;) {
        GetAsyncKeyState(VK_ESCAPE);
        Sleep(1);
    }
}
