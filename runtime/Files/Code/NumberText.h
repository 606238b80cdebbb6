// Number-to-text conversion for the object protocol's string form, and the small character
// tests of the text-to-number conversion.
#pragma once
#include <cstdint>

// Writes x as text into buffer: the shortest digits that read back as the same double when
// ndigits is 0, else ndigits correctly rounded significant digits (trailing zeros dropped).
// Exponent form for decimal exponents below -6 or beyond the digits plus 20 ("1e+21", "1e-7").
// Returns the pointer to the terminator, or null (nothing usable written) when size is too small.
char* Number_FormatShortest(char* buffer, const double* x, int ndigits, int size);

// True for NaN and the infinities.
bool Number_IsNotFinite(const double* x);

// True for the white space the text-to-number conversion skips: 9 to 13, 32, 160, 0x2028, and
// above 160 the categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool Text_IsJSWhiteSpace(uint32_t codePoint);

// True when ch is one of the first n digits of "0123456789abcdef", in either case.
bool Text_IsHexDigit(int ch, int n);
