// Linked into every program of the check build, so that the leaks it reports at its end are our own.

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1";
}

// Qt's accessibility bridge opens a D-Bus connection when a window shows, and never frees it. The web
// engine leaves its own state and its font configuration behind at exit.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n";
}

// Keeps the graphics driver loaded: once it is unloaded, what its statics point to looks like a leak of nobody's.
extern "C" int dlclose(void*) {
    return 0;
}
