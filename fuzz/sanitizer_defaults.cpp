// Linked into every fuzzer: fontconfig keeps its pattern cache for the life of the process, which
// the leak check at the end of an input would report as ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
