// Long random sequences of edits checked step by step against std::string,
// to catch growth and aliasing mistakes that single cases miss.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

namespace {
// Xorshift generator with a fixed start value, so a run repeats the same edits and a failing step
// can be reached again. The state must not be zero, because the shifts and XORs would then yield
// nothing but zero.
struct Rng {
    uint32_t s = 12345;
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Maps the next value to 0..n-1 by remainder. n must be above zero, since n = 0 would divide
    // by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

// Returns 0 to maxLen characters. The - 1 keeps the array's terminating null out of the draw, so
// the text can be passed on as a C string without being cut. The alphabet has both letters of "ab"
// and the blanks that trim2 strips.
std::string randomText(Rng& r, int maxLen) {
    static const char alphabet[] = "ab c\t\r\n;=xyz";
    std::string s;
    int n = r.below(maxLen + 1);
    for (int i = 0; i < n; ++i) s += alphabet[r.below(static_cast<int>(sizeof alphabet) - 1)];
    return s;
}
}  // namespace

TEST(Model, StringBufferAgreesWithStdString) {
    Rng r;
    StringBuffer sb;
    std::string model;
    for (int step = 0; step < 6000; ++step) {
        int op = r.below(9);
        std::string t = randomText(r, op == 0 ? 300 : 8);
        switch (op) {
            case 0:
            case 1:
                sb.append(t.c_str());
                model += t;
                break;
            case 2:
                sb.prepend(t.c_str());
                model = t + model;
                break;
            case 3: {
                int pos = model.empty() ? 0 : r.below(static_cast<int>(model.size()));
                int n = r.below(6);
                sb.removeChunk(pos, n);
                // removeChunk is expected to ignore a range that runs past the end, so the model
                // erases only a range that fits: with 5 characters, pos 3 and n 4 reach 7 and
                // nothing changes.
                if (pos < static_cast<int>(model.size()) && pos + n <= static_cast<int>(model.size()))
                    model.erase(static_cast<size_t>(pos), static_cast<size_t>(n));
                break;
            }
            case 4: {
                // Append a slice of itself.
                if (model.empty()) break;
                int pos = r.below(static_cast<int>(model.size()));
                int n = r.below(static_cast<int>(model.size()) - pos + 1);
                if (n > 200) n = 200;
                // The source points into the very buffer that may have to grow, so the append must
                // cope with its own block moving.
                sb.appendN(sb.getString() + pos, n);
                model += model.substr(static_cast<size_t>(pos), static_cast<size_t>(n));
                break;
            }
            case 5:
                sb.appendChar('q');
                model += 'q';
                break;
            case 6: {
                int count = sb.replaceAllOccurances("ab", "BA");
                int expected = 0;
                // The search resumes at p + 2, behind the replacement, so "abab" becomes "BABA"
                // with a count of 2.
                for (size_t p = model.find("ab"); p != std::string::npos; p = model.find("ab", p + 2)) {
                    model.replace(p, 2, "BA");
                    ++expected;
                }
                ASSERT_EQ(count, expected);
                break;
            }
            case 7:
                if (r.below(4) == 0) {
                    sb.trim2();
                    size_t b = model.find_first_not_of(" \t\r\n");
                    // Blank-only text becomes empty. Otherwise the last kept character is
                    // included: " ab\n" gives b = 1 and last = 2, so substr(1, 2) is "ab".
                    model = b == std::string::npos ? "" : model.substr(b, model.find_last_not_of(" \t\r\n") - b + 1);
                }
                break;
            case 8:
                if (model.size() > 3000) {
                    // The test above leaves at least 501 characters, and the cut keeps the text
                    // from growing without limit over 6000 steps.
                    sb.shortenBy(2500);
                    model.resize(model.size() - 2500);
                }
                break;
        }
        ASSERT_EQ(static_cast<size_t>(sb.getSize()), model.size()) << "step " << step;
        ASSERT_EQ(std::string(sb.getString(), static_cast<size_t>(sb.getSize())), model) << "step " << step;
        // Capacity counts the terminating null, so the size has to stay strictly below it.
        ASSERT_LT(sb.getSize(), sb.getCapacity());
    }
}

TEST(Model, DataBufferAgreesWithStdString) {
    Rng r;
    DataBuffer db;
    std::string model;
    for (int step = 0; step < 6000; ++step) {
        int op = r.below(7);
        std::string t = randomText(r, 40);
        switch (op) {
            case 0:
                db.append(t.data(), static_cast<unsigned>(t.size()));
                model += t;
                break;
            case 1:
                db.appendChar('z');
                model += 'z';
                break;
            case 2:
                db.appendCharN('n', 3);
                model += "nnn";
                break;
            case 3: {
                int pos = r.below(static_cast<int>(model.size()) + 3);
                int n = r.below(8);
                db.removeRange(pos, n);
                // Unlike removeChunk, removeRange is expected to clip: with 10 bytes, pos 8 and n
                // 5 leave the first 8. A pos past the end changes nothing.
                if (n >= 1 && pos <= static_cast<int>(model.size())) {
                    if (static_cast<size_t>(pos) + static_cast<size_t>(n) > model.size())
                        model.resize(static_cast<size_t>(pos));
                    else
                        model.erase(static_cast<size_t>(pos), static_cast<size_t>(n));
                }
                break;
            }
            case 4: {
                // Append a range of itself.
                unsigned off = model.empty() ? 0 : static_cast<unsigned>(r.below(static_cast<int>(model.size())));
                unsigned n = static_cast<unsigned>(r.below(50));
                db.appendRange(db, off, n);
                // substr clips n at the end of the text, so appendRange has to clip the same way.
                // An empty model is skipped and must stay empty.
                if (off < model.size()) model += model.substr(off, n);
                break;
            }
            case 5:
                if (r.below(10) == 0) {
                    unsigned n = static_cast<unsigned>(r.below(30));
                    db.removeFromStart(n);
                    model = n >= model.size() ? "" : model.substr(n);
                }
                break;
            case 6:
                if (model.size() > 3000) {
                    db.shorten(2500);
                    model.resize(model.size() - 2500);
                }
                break;
        }
        ASSERT_EQ(db.getSize(), model.size()) << "step " << step;
        ASSERT_TRUE(db.equalsBytes(model.data(), static_cast<unsigned>(model.size()))) << "step " << step;
    }
}
