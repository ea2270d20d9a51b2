#pragma once

// Sanitizer defaults for targets that allocate much per input (page-sized images, settings files
// read, written and read again): without the fill of new memory, with a smaller quarantine, short
// allocation stacks and freed memory kept instead of handed back to the system, the sanitizers cost
// a fraction of what they do by default; a use after free is still caught within the last 64 MB
// freed. Included by one source file of each such target.
extern "C" const char *__asan_default_options()
{
    return "max_malloc_fill_size=0:quarantine_size_mb=64:malloc_context_size=8:"
           "allocator_release_to_os_interval_ms=-1";
}
