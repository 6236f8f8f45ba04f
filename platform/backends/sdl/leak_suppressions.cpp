// What LeakSanitizer leaves out of its report, built into the desktop programs of a sanitizer build only,
// so that a program run by hand or by a test needs no setting for its exit code and its messages to be
// those of the default build. The system's D-Bus library, which SDL's video uses on X11, keeps memory to
// the end of the process on purpose (only dbus_shutdown(), which SDL does not call, would free it):
// without this, every run ended with a leak report of it and exit code 1. LSAN_OPTIONS still overrides.
#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// A leak left out is not worth a table of the suppressions used at every exit.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
