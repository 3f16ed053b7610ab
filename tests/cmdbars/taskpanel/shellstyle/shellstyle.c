/* A resource-only library: the bitmaps are all it holds. */
int ShellStyleFixture(void) { return 0; }
