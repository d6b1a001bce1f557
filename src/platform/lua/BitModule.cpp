// The "bit" module of 32-bit operations, as older scripts expect it, over Lua 5.4's own integer
// operators. Arguments are taken modulo 2^32 (numbers rounded to the nearest integer first) and
// results are signed 32-bit integers, so bit.tobit(0xffffffff) == -1.

#include <cmath>
#include <cstdint>

#include "platform/lua/HostState.h"

namespace zindle::lua {

namespace {

using Bits = std::uint32_t;

// Integers keep their low 32 bits, so -1 becomes 0xffffffff. Other numbers go through double;
// infinities and NaN give 0, and a value that is no number raises a Lua error.
Bits ToBits(lua_State* L, int index) {
    if (lua_isinteger(L, index)) return static_cast<Bits>(lua_tointeger(L, index));
    double number = luaL_checknumber(L, index);
    if (!std::isfinite(number)) return 0;
    double wrapped = std::fmod(std::nearbyint(number), 4294967296.0);
    // fmod keeps the sign of its first operand, and converting a negative double to an unsigned
    // type is undefined. Adding 2^32 first turns -1.0 into 4294967295.
    if (wrapped < 0) wrapped += 4294967296.0;
    return static_cast<Bits>(wrapped);
}

int PushBits(lua_State* L, Bits bits) {
    lua_pushinteger(L, static_cast<std::int32_t>(bits));
    return 1;
}

int ToBit(lua_State* L) {
    return PushBits(L, ToBits(L, 1));
}
int BitNot(lua_State* L) {
    return PushBits(L, ~ToBits(L, 1));
}

// Starts from argument 1 and takes the rest from last to second, which is fine because and, or and
// xor do not depend on order. For bxor(1, 2, 4), 1 ^ 4 is 5 and 5 ^ 2 is 7.
template <class Op>
int Fold(lua_State* L, Op op) {
    Bits bits = ToBits(L, 1);
    for (int i = lua_gettop(L); i > 1; --i) bits = op(bits, ToBits(L, i));
    return PushBits(L, bits);
}

int BitAnd(lua_State* L) {
    return Fold(L, [](Bits a, Bits b) { return a & b; });
}
int BitOr(lua_State* L) {
    return Fold(L, [](Bits a, Bits b) { return a | b; });
}
int BitXor(lua_State* L) {
    return Fold(L, [](Bits a, Bits b) { return a ^ b; });
}

// Only the low five bits count, so 33 shifts by 1 and -1 by 31. This keeps the count below 32,
// where a C++ shift of a 32-bit value would be undefined.
int Shift(lua_State* L) {
    return static_cast<int>(ToBits(L, 2) & 31);
}

int LeftShift(lua_State* L) {
    return PushBits(L, ToBits(L, 1) << Shift(L));
}
int RightShift(lua_State* L) {
    return PushBits(L, ToBits(L, 1) >> Shift(L));
}
int ArithmeticRightShift(lua_State* L) {
    // The signed type makes the shift copy the sign bit: -8 shifted by 1 gives -4.
    return PushBits(L, static_cast<Bits>(static_cast<std::int32_t>(ToBits(L, 1)) >> Shift(L)));
}
int RotateLeft(lua_State* L) {
    Bits bits = ToBits(L, 1);
    int n = Shift(L);
    // A count of 0 is handled apart because 32 - n would then be a shift by 32.
    return PushBits(L, n == 0 ? bits : (bits << n) | (bits >> (32 - n)));
}
int RotateRight(lua_State* L) {
    Bits bits = ToBits(L, 1);
    int n = Shift(L);
    return PushBits(L, n == 0 ? bits : (bits >> n) | (bits << (32 - n)));
}
int ByteSwap(lua_State* L) {
    Bits b = ToBits(L, 1);
    return PushBits(L, (b >> 24) | ((b >> 8) & 0xff00) | ((b & 0xff00) << 8) | (b << 24));
}

// tohex(x [, n]): the low n hex digits of x (8 by default); a negative n gives upper case.
int ToHex(lua_State* L) {
    Bits bits = ToBits(L, 1);
    // Only a missing argument selects 8; an explicit nil reaches ToBits and raises an error.
    lua_Integer n = lua_isnone(L, 2) ? 8 : static_cast<lua_Integer>(ToBits(L, 2));
    const char* digits = "0123456789abcdef";
    if (static_cast<std::int32_t>(n) < 0) {
        n = -static_cast<std::int32_t>(n);
        digits = "0123456789ABCDEF";
    }
    if (n > 8) n = 8;
    char text[8];
    // Digits are written from the right, lowest first, so 0x1234 with n = 3 gives "234".
    for (lua_Integer i = n - 1; i >= 0; --i) {
        text[i] = digits[bits & 15];
        bits >>= 4;
    }
    lua_pushlstring(L, text, static_cast<std::size_t>(n));
    return 1;
}

const luaL_Reg kFunctions[] = {
    {"tobit", ToBit},       {"bnot", BitNot},
    {"band", BitAnd},       {"bor", BitOr},
    {"bxor", BitXor},       {"lshift", LeftShift},
    {"rshift", RightShift}, {"arshift", ArithmeticRightShift},
    {"rol", RotateLeft},    {"ror", RotateRight},
    {"bswap", ByteSwap},    {"tohex", ToHex},
    {nullptr, nullptr},
};

}  // namespace

int OpenBit(lua_State* L) {
    luaL_newlib(L, kFunctions);
    return 1;
}

}  // namespace zindle::lua
