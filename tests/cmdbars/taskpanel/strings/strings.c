/* A resource-only library: its string table is all it holds. */
int StringsFixture(void) { return 0; }
