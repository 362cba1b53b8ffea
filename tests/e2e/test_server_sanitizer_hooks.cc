// LeakSanitizer suppressions for the framework's test plugin server, read by the sanitizer
// runtime at start-up; in builds without sanitizers nothing calls this function.
//
// The server is stopped the way Terraform stops a plugin, which can end the process while
// gRPC 1.51 is still starting a thread or finishing a TLS handshake on a connection. The
// gRPC thread arguments are those of the transport tests (see
// src/tfplugin/transport/grpc_sanitizer_hooks.cc). The handshake leaves an OpenSSL object
// referenced only from that unfinished thread; libcrypto has no frame pointers, so the report
// ends at CRYPTO_zalloc and cannot be narrowed further. The tests of our own OpenSSL code
// (tls_certificate) run in the transport tests, without this suppression.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:grpc_event_engine::experimental::ThreadPool::StartThread\n"
         "leak:grpc_core::Thread::Thread\n"
         "leak:CRYPTO_zalloc\n";
}
