/* A resource-only library: its string table is all it holds. */
int TitleFixture(void) { return 0; }
