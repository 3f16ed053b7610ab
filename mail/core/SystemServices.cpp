/*
 * Supplies random numbers, registry key opening, Winsock start-up, socket error logging and host
 * name lookup on top of the sys wrappers. Random words come from a 250-word pool, filled from the
 * system crypto provider or else from rand(); randomIntInRange scales rand() itself and reseeds it
 * from the pool now and then. Registry paths are walked one part at a time, closing intermediate
 * keys on the way. Host lookups start Winsock on demand, log failures and retry with a tidied
 * name. The pool, the start-up flags and the cached local host name are process-wide state in this
 * file.
 */
#include "core/SystemServices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"

namespace {
// R250 generator state, process-wide.
uint32_t g_pool[250];
int g_i = 0;
// Both indices advance together modulo 250, so this one stays 103 slots ahead. After 147 draws it
// has wrapped to 0 while g_i stands at 147.
int g_j = 103;
bool g_busy = false;
bool g_initialised = false;
// Counts randomIntInRange calls since that function last reseeded rand().
int g_draws = 0;

bool g_wsaStartupNeeded = true;
// Remembers a failed load so that bindWinsockFunctions does not try and log it again.
bool g_wsaLoadFailed = false;

// Holds up to 199 characters and a terminator; meaningful only while g_hostNameCached is true.
char g_hostName[200];
bool g_hostNameCached = false;

void takePool() {
    // Concurrent users wait about a second at most, then go ahead regardless.
    for (int k = 0; g_busy && k < 20; ++k) sys::sleepMs(50);
    g_busy = true;
}

void releasePool() { g_busy = false; }

// Call this before takePool, not while holding the pool: initRandomPool takes the pool itself, so
// it would wait out the full delay and then release the caller's hold.
void ensurePool() {
    if (g_initialised) return;
    g_initialised = true;
    // randomIntInRange draws from rand() directly, so that needs a seed as well as the pool.
    srand(sys::tickCount());
    MailRand::initRandomPool();
}

// Slot g_i holds the oldest word. It is combined by XOR with the word written 147 draws ago, and
// the result replaces it, so the pool renews itself as it is read. The caller must hold the pool.
uint32_t drawWord() {
    uint32_t v = g_pool[g_i] ^ g_pool[g_j];
    g_pool[g_i] = v;
    g_i = (g_i + 1) % 250;
    g_j = (g_j + 1) % 250;
    return v;
}

// acquireDefaultProvider tries these in order and keeps the first handle it gets.
const uint32_t kProviderFlags[] = {0xF0000000u, 0xF0000008u, 0xF0000020u, 0xF0000028u};

MailRand g_mailRand;
}  // namespace

MailRand::MailRand() {}
MailRand::~MailRand() {}

// Restarts both indices and refills the whole pool, so it can be called again at any time the
// caller does not hold the pool.
void MailRand::initRandomPool() {
    takePool();
    g_i = 0;
    g_j = 103;
    if (!systemRandomBytes(static_cast<int>(sizeof g_pool), g_pool)) {
        srand(sys::tickCount());
        for (int k = 249; k >= 0; --k) {
            // The Windows runtime's rand() yields just 15 bits, so one 32-bit word takes three
            // calls.
            uint32_t r1 = static_cast<uint32_t>(rand()) & 0x7FFF;
            uint32_t r2 = static_cast<uint32_t>(rand()) & 0x7FFF;
            uint32_t r3 = static_cast<uint32_t>(rand()) & 0x7FFF;
            // r1 fills bits 2 to 16, r2 bits 17 to 31, and the two low bits come from r3.
            g_pool[k] = (r3 & 3) | (((r2 << 15) | r1) << 2);
        }
    }
    // 32 linearly independent words, as the generator requires.
    for (int k = 0; k < 32; ++k) {
        uint32_t& w = g_pool[3 + 7 * k];
        // Clears the top k bits and sets the next one, so each chosen word has its highest set bit
        // in a different place and none is an XOR of the others. For k = 2, word 17 is masked with
        // 0x3FFFFFFF and gets 0x20000000; for k = 31, word 220 becomes exactly 1.
        w = (w & (0xFFFFFFFFu >> k)) | (0x80000000u >> k);
    }
    releasePool();
}

void sleepMs(unsigned ms) { sys::sleepMs(ms); }

// Appends to out, and leaves it unchanged if the query fails.
void getUserName(StringBuffer& out) {
    char buf[400];
    if (sys::userName(buf, sizeof buf)) out.append(buf);
}

void getComputerName(StringBuffer& out) {
    char buf[118];
    if (sys::computerName(buf, sizeof buf)) out.append(buf);
}

uintptr_t acquireDefaultProvider() {
    for (uint32_t flags : kProviderFlags) {
        uintptr_t p = sys::acquireCryptProvider(flags);
        if (p) return p;
    }
    return 0;
}

// Opens and releases a provider on every call, so no handle is kept. A false result is what sends
// initRandomPool to its rand() fallback.
bool systemRandomBytes(int n, void* out) {
    if (n < 0 || !out) return false;
    uintptr_t prov = acquireDefaultProvider();
    if (!prov) return false;
    bool ok = sys::cryptGenRandom(prov, static_cast<uint32_t>(n), out);
    sys::releaseCryptProvider(prov);
    return ok;
}

// The seed goes to rand(), not into the pool, which initRandomPool fills from the system provider
// or from a clock-based seed. Words from nextRandomWord therefore do not follow from the seed.
void seedRandom(unsigned seed) {
    srand(seed);
    MailRand::initRandomPool();
}

void reseedRandomFromTime() {
    srand(sys::tickCount());
    MailRand::initRandomPool();
}

uint32_t nextRandomWord() {
    ensurePool();
    takePool();
    uint32_t v = drawWord();
    releasePool();
    return v;
}

// Appends to out, keeping what is there. Whole words are drawn and the surplus is cut: n = 5 takes
// 2 words, appends 8 bytes and then drops 3.
void randomBytes(unsigned n, DataBuffer& out) {
    if (n == 0) return;
    ensurePool();
    // Nothing is returned to signal failure; a caller can tell from the size of out, which has not
    // grown.
    if (!out.ensureCapacity(out.getSize() + n)) return;
    unsigned words = (n + 3) / 4;
    unsigned before = out.getSize();
    takePool();
    for (unsigned k = 0; k < words; ++k) {
        uint32_t v = drawWord();
        // The shifts fix the byte order as lowest byte first, whatever the processor's own order.
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        if (!out.append(b, 4)) break;
    }
    releasePool();
    // Measures what was really appended, since the loop stops early if an append fails.
    unsigned got = out.getSize() - before;
    if (got > n) out.shorten(got - n);
}

// Scales a 15-bit value onto the distance from a to b. With a = 10 and b = 20, the largest draw
// gives 32767 * 10 / 32768 = 9, so results run from 10 to 19. If a is greater than b, the last
// clamp returns b.
unsigned randomIntInRange(unsigned a, unsigned b) {
    ensurePool();
    if (g_draws > 3000) {
        // nextRandomWord takes and releases the pool itself, so the pool must not be held here.
        srand(nextRandomWord());
        g_draws = 0;
    }
    ++g_draws;
    if (a == b) return a;
    // The 64-bit type keeps the product below from overflowing for wide ranges.
    uint64_t r = static_cast<uint64_t>(rand() & 0x7FFF);
    uint64_t v = a + (r * static_cast<uint64_t>(b - a)) / 32768u;
    if (v < a) v = a;
    if (v > b) v = b;
    return static_cast<unsigned>(v);
}

// ---- registry ----

namespace {
// These predefined keys are not opened by this code, so closeRegKey must leave them alone.
bool isRootKey(HKEY_T key) {
    return key == sys::regRootClassesRoot() || key == sys::regRootCurrentUser() || key == sys::regRootLocalMachine() ||
           key == sys::regRootUsers();
}
}  // namespace

// Accepting null and root keys lets openRegKeyPath call this at every step, including the first,
// where the current key is still the root.
void closeRegKey(HKEY_T key) {
    if (key && !isRootKey(key)) sys::regCloseKey(key);
}

// Parts are separated by '/', not by the backslash usual for registry paths. The caller owns the
// returned key and should pass it to closeRegKey. A path with nothing but empty parts returns root
// itself.
HKEY_T openRegKeyPath(HKEY_T root, const char* path, bool readOnly, LogBase* /*log*/) {
    if (!path) return nullptr;
    StringBuffer sb(path);
    ExtPtrArray parts;
    parts.setOwnsObjects(true);
    sb.split(parts, '/', false, false);
    if (parts.getSize() == 0) return nullptr;
    // Finds the last part that is not empty, so a trailing separator does not hide which key is
    // the final one.
    int last = -1;
    for (int k = 0; k < parts.getSize(); ++k)
        if (!parts.elementAtAs<StringBuffer>(k)->isEmpty()) last = k;
    HKEY_T current = root;
    for (int k = 0; k < parts.getSize(); ++k) {
        StringBuffer* part = parts.elementAtAs<StringBuffer>(k);
        if (part->isEmpty()) continue;
        // Write access is asked for on the final key alone; parents such as "Software" need only
        // be readable, so a user without write rights there can still get through.
        uint32_t access = (k == last && !readOnly) ? 0x2001Fu : 0x20019u;
        HKEY_T next = nullptr;
        long rc = sys::regOpenKey(current, part->getString(), access, &next);
        // An opened child stays valid after its parent is closed. Closing before the result is
        // checked means the failure return leaves no key open.
        closeRegKey(current);
        if (rc != 0 || !next) return nullptr;
        current = next;
    }
    return current;
}

HKEY_T openRegKeyLocalMachine(const char* path, bool readOnly, LogBase* log) {
    return openRegKeyPath(sys::regRootLocalMachine(), path, readOnly, log);
}

HKEY_T openRegKeyCurrentUser(const char* path, bool readOnly, LogBase* log) {
    return openRegKeyPath(sys::regRootCurrentUser(), path, readOnly, log);
}

// ---- sockets and host names ----

namespace {
// Checks that the functions exist but stores no pointers to them. A missing function is logged and
// the remaining ones are still checked.
void bindWinsockFunctions(LogBase& log) {
    if (g_wsaLoadFailed) return;
    if (!sys::loadSocketLibrary()) {
        log.LogLastWindowsError();
        log.LogError("Failed to load ws2_32.dll");
        g_wsaLoadFailed = true;
        return;
    }
    static const struct { const char* name; const char* message; } kFunctions[] = {
        {"getaddrinfo", "Failed to find getaddrinfo function in ws2_32.dll"},
        {"freeaddrinfo", "Failed to find freeaddrinfo function in ws2_32.dll"},
        {"gethostbyname", "Failed to find gethostbyname function in ws2_32.dll"},
    };
    for (const auto& f : kFunctions) {
        if (!sys::socketFunctionPresent(f.name)) {
            log.LogLastWindowsError();
            log.LogError(f.message);
        }
    }
}
}  // namespace

bool wsaStartup(LogBase& log) {
    if (!g_wsaStartupNeeded) return true;
    // Winsock normally answers a request above its range with success and its own highest version,
    // so this high request usually suffices. The loop below serves a library that answers 10092,
    // version not supported.
    int rc = sys::wsaStartup(9, 9);
    if (rc == 10092) {
        for (int major = 5; major >= 1 && rc == 10092; --major) {
            // Tries 5.1, 5.0, then 4.9 down to 1.0. The first answer other than 10092, success or
            // not, ends both loops: the break leaves this one and the outer condition stops the
            // other.
            for (int minor = (major == 5 ? 1 : 9); minor >= 0; --minor) {
                rc = sys::wsaStartup(major, minor);
                if (rc != 10092) {
                    if (rc == 0) {
                        char text[64];
                        snprintf(text, sizeof text, "Using ws2_32.dll version %d,%d", major, minor);
                        log.LogData("ws2_32_DLL_Version", text);
                    }
                    break;
                }
            }
        }
    }
    if (rc != 0) {
        switch (rc) {
            case 10014: log.LogError("The lpWSAData is not a valid pointer."); break;
            case 10036: log.LogError("A blocking Windows Sockets 1.1 operation is in progress."); break;
            case 10067:
                log.LogError("Limit on the number of tasks supported by the Windows Sockets implementation has been reached.");
                break;
            case 10091: log.LogError("The underlying network subsystem is not ready for network communication."); break;
            case 10092:
                log.LogError(
                    "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
                    "implementation.");
                break;
            default: {
                char text[64];
                snprintf(text, sizeof text, "WSAStartup error: 0x%x", static_cast<unsigned>(rc));
                log.LogError(text);
            }
        }
    }
    g_wsaStartupNeeded = false;
    bindWinsockFunctions(log);
    return rc == 0;
}

// A listed code is logged with its text. Others appear in hexadecimal with a firewall hint; 10038,
// for example, becomes "Error 0x2736".
void logSocketError(int code, LogBase& log) {
    static const struct { int code; const char* text; bool help; } kTexts[] = {
        {10013, "WSAEACCES An attempt was made to access a socket in a way forbidden by its access permissions.", false},
        {10022, "WSAEINVAL An invalid argument was supplied.", false},
        {10024, "WSAEMFILE No more socket descriptors are available.", false},
        {10035, "WSAEWOULDBLOCK The socket would block.", true},
        {10036, "WSAEINPROGRESS A blocking Windows Sockets 1.1 call is in progress, or the service provider is still "
                "processing a callback function.", false},
        {10041, "WSAEPROTOTYPE The specified protocol is the wrong type for this socket.", false},
        {10043, "WSAEPROTONOSUPPORT The specified protocol is not supported.", false},
        {10044, "WSAESOCKTNOSUPPORT The specified socket type is not supported in this address family.", false},
        {10047, "WSAEAFNOSUPPORT The specified address family is not supported.", false},
        {10048, "WSAEADDRINUSE Only one usage of each socket address (protocol/network address/port) is normally "
                "permitted.", false},
        {10049, "WSAEADDRNOTAVAIL Cannot assign requested address.", false},
        {10050, "WSAENETDOWN The network subsystem or the associated service provider has failed.", false},
        {10051, "WSAENETUNREACH A socket operation was attempted to an unreachable network.", false},
        {10053, "WSAECONNABORTED An established connection was aborted by the software in your host machine.", true},
        {10054, "WSAECONNRESET An existing connection was forcibly closed by the remote host.", true},
        {10055, "WSAENOBUFS No buffer space is available. The socket cannot be created.", false},
        {10060, "WSAETIMEDOUT A connection attempt failed because the connected party did not properly respond after a "
                "period of time, or established connection failed because connected host has failed to respond.", false},
        {10061, "WSAECONNREFUSED No connection could be made because the target machine actively refused it.", false},
        {10093, "WSANOTINITIALISED A successful WSAStartup must occur before using this function.", false},
        {10106, "WSAEPROVIDERFAILEDINIT The requested service provider could not be loaded or initialized.", false},
        {11001, "WSAHOST_NOT_FOUND No such host is known.", false},
    };
    for (const auto& t : kTexts) {
        if (t.code != code) continue;
        log.LogData("SocketError", t.text);
        if (t.help) log.LogInfo("See https://gwmigrate.example/help/socket-errors for help with this error.");
        if (code == 10106) wsaStartup(log);
        return;
    }
    char text[32];
    snprintf(text, sizeof text, "Error 0x%x", static_cast<unsigned>(code));
    log.LogData("SocketError", text);
    log.LogError("Check to make sure the connection is not blocked by a firewall or anti-virus port filtering.");
}

// Call this right after the failing socket call, since another Winsock call may replace the stored
// code.
void logLastSocketError(LogBase& log) { logSocketError(sys::wsaLastError(), log); }

const hostent* getHostByName(const char* name, LogBase& log) {
    if (!name) return nullptr;
    if (g_wsaStartupNeeded && !wsaStartup(log)) return nullptr;
    const hostent* h = sys::getHostByNameA(name);
    if (h) return h;
    logLastSocketError(log);
    log.LogData("gethostbyname_arg", name);
    StringBuffer clean(name);
    clean.trim2();
    static const char kRemove[] = " \t\r\n'\"<>:/@?";
    for (const char* c = kRemove; *c; ++c) clean.removeCharOccurances(*c);
    clean.toLowerCase();
    // A changed length shows that characters were removed. If only the case changed, a second
    // lookup would ask the same question, because host names ignore case.
    if (!clean.isEmpty() && clean.getSize() != static_cast<int>(strlen(name))) {
        h = sys::getHostByNameA(clean.getString());
        if (h) return h;
        logLastSocketError(log);
        log.LogData("gethostbyname_arg", clean.getString());
    }
    if (clean.countChar('.') == 1) {
        StringBuffer www("www.");
        www.appendSb(clean);
        h = sys::getHostByNameA(www.getString());
        if (h) return h;
        logLastSocketError(log);
        log.LogData("gethostbyname_arg", www.getString());
    }
    return nullptr;
}

// Asks for the machine's own name, then looks that up to get the canonical form. If the lookup
// finds nothing, the plain name is kept.
bool queryLocalHostName(StringBuffer& out, LogBase& log) {
    if (!wsaStartup(log)) {
        log.LogError("WSA startup failed for getting local hostname");
        return false;
    }
    char buf[500];
    buf[0] = 0;
    if (sys::getHostNameA(buf, sizeof buf) == 0) {
        // A name that was cut to fit may lack its terminator, so one is forced.
        buf[sizeof buf - 1] = 0;
        const hostent* h = getHostByName(buf, log);
        const char* canonical = sys::hostentName(h);
        if (canonical && *canonical) {
            strncpy(buf, canonical, 499);
            // strncpy writes no terminator when the source has 499 characters or more.
            buf[499] = 0;
        }
    } else {
        buf[0] = 0;
    }
    out.setString(buf);
    return true;
}

bool getLocalHostName(StringBuffer& out, LogBase& log) {
    if (g_hostNameCached) {
        out.setString(g_hostName);
        return true;
    }
    if (!queryLocalHostName(out, log)) return false;
    // The size excludes the terminator, so up to 199 characters fit. A longer name is still
    // returned but not cached, and is looked up again at the next call.
    if (out.getSize() < 200) {
        memcpy(g_hostName, out.getString(), static_cast<size_t>(out.getSize()) + 1);
        g_hostNameCached = true;
    }
    return true;
}

// Pins the name that getLocalHostName returns, cut to 199 characters if longer. Null drops the
// cached name, so the next call queries the system again.
void setLocalHostNameForTesting(const char* name) {
    if (!name) {
        g_hostNameCached = false;
        return;
    }
    size_t n = strlen(name);
    if (n >= sizeof g_hostName) n = sizeof g_hostName - 1;
    memcpy(g_hostName, name, n);
    g_hostName[n] = 0;
    g_hostNameCached = true;
}
