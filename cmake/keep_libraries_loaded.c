/* Sanitized builds only: shared libraries are never unloaded. An unloaded library takes its
 * globals with it, and LeakSanitizer then reports the buffers they pointed to (the GL
 * driver's, after SDL lets go of the GL library) as leaked, from a module it can no longer
 * name. Kept loaded, those buffers stay reachable and only real leaks are reported. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
