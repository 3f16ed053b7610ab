// Lower-casing of one UTF-16 code unit (simple case mappings of the BMP).
#pragma once

unsigned short toLowerUtf16Char(unsigned short c);
