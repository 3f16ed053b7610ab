// Random pool, registry key paths, host and user names.
#pragma once
#include <cstdint>
#include "core/SystemCalls.h"

class StringBuffer;
class DataBuffer;
class LogBase;

// The process-wide R250 random pool, seeded from the system's cryptographic
// provider (or, without one, from rand seeded with the tick count).
class MailRand {
public:
    MailRand();
    virtual ~MailRand();
    static void initRandomPool();
};

void sleepMs(unsigned ms);
void getUserName(StringBuffer& out);
void getComputerName(StringBuffer& out);
uintptr_t acquireDefaultProvider();
bool systemRandomBytes(int n, void* out);
void seedRandom(unsigned seed);
void reseedRandomFromTime();
uint32_t nextRandomWord();
void randomBytes(unsigned n, DataBuffer& out);
unsigned randomIntInRange(unsigned a, unsigned b);

using HKEY_T = sys::RegKey;
void closeRegKey(HKEY_T key);
HKEY_T openRegKeyPath(HKEY_T root, const char* path, bool readOnly, LogBase* log);
HKEY_T openRegKeyLocalMachine(const char* path, bool readOnly, LogBase* log);
HKEY_T openRegKeyCurrentUser(const char* path, bool readOnly, LogBase* log);

bool wsaStartup(LogBase& log);
void logSocketError(int code, LogBase& log);
void logLastSocketError(LogBase& log);
const hostent* getHostByName(const char* name, LogBase& log);
bool getLocalHostName(StringBuffer& out, LogBase& log);
bool queryLocalHostName(StringBuffer& out, LogBase& log);
void setLocalHostNameForTesting(const char* name);  // pins the cached host name; null forgets it
