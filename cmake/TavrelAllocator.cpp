// jemalloc's settings, read by jemalloc as the program starts; linked into the programs that
// jemalloc serves (tavrel_link_allocator in the top CMakeLists.txt).
//  - thp:always: its memory in the system's huge pages where the system gives them (Debian's
//    kernels on request, which this asks for). An import of 20,000 textured spheres takes some
//    100 MiB fresh from the system; page by page that was 19,000 page faults through the main
//    window and 17,600 in a fresh process, at tens of microseconds each on a virtual machine,
//    and in huge pages under 2,000. A closed scene's pages are still handed back
//    (RVL::ReturnFreedMemoryToSystem), the huge pages split as needed.
//  - narenas:2: jemalloc's default of four arenas per processor, each with huge pages of its own
//    begun, held the idle program at 272 MiB where two arenas held it at 249 MiB (glibc 207).
extern "C" {
__attribute__((visibility("default"))) const char *malloc_conf = "thp:always,narenas:2";
}
