// LeakSanitizer suppressions for programs that use gRPC 1.51 (the transport tests and their
// test server), read by the sanitizer runtime at start-up; in builds without sanitizers
// nothing calls this function.
//
// gRPC 1.51 never stops its default EventEngine's thread pool, and starts detached threads
// while it shuts down, so a process can exit while one of them is still being started. The
// new thread's start argument is then referenced only from the half-made thread, which
// LeakSanitizer does not scan, and is reported as leaked. Each pattern names the function
// that allocates such an argument, so that a leak anywhere else (ours included) is still
// reported; both are found with the default fast unwinder.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:grpc_event_engine::experimental::ThreadPool::StartThread\n"
         "leak:grpc_core::Thread::Thread\n";
}
