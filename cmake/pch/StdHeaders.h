// Standard-library headers nearly every file of the suite includes: parsed
// once per build into a precompiled header instead of once per file.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#endif
