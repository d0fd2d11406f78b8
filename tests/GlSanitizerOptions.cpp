// Linked into the test programs that make OpenGL contexts. Mesa's GL driver (LLVM's one-time set-up inside
// it) and D-Bus, both started by SDL's video, keep allocations for the life of the process, reached through
// driver frames without frame pointers, so no suppression can name them and a full unwind on every
// allocation makes these programs too slow. Their leak check is off; every other test program keeps it.
// Nothing here is built without AddressSanitizer.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
