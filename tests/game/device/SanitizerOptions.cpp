// The embedded JVM's threads carry dynamic TLS that LeakSanitizer cannot scan safely, so this
// binary scans without TLS. What is then reachable only through TLS looks leaked: the VM's own
// allocations (never freed anyway), SDL's per-thread error text and the libraries SDL loads.
// Harmless in builds without sanitizers.
extern "C" const char* __lsan_default_options() { return "use_tls=0"; }
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libjvm.so\n"
         "leak:libjava.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libglib-2.0.so\n"
         "leak:_dl_map_object_deps\n";
}
