// Widget tests need an application object; the offscreen platform lets them run without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// Qt's offscreen platform never frees the screen it creates; that is Qt's, not the tool's. The full
// stacks let the suppression see the plugin's frames behind Qt's own.
extern "C" const char* __lsan_default_suppressions() { return "leak:libqoffscreen.so\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
