// The translation unit that each shared precompiled header is built with.
