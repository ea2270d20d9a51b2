// Linked into every test program and fuzzer; inert without LeakSanitizer. Leaks that third-party
// libraries keep on purpose for the life of the process, which the leak check at exit would report
// as ours: fontconfig's pattern cache, and the connection libdbus opens when SDL starts audio.
// Matched by the library's own frames, so a leak of our code in the same place is still reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
