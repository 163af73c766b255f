#pragma once
// Numbers as the interface shows them: "n0" and "n1" (whole or one-decimal numbers with group
// separators), and the short form of large numbers ("1.2M") the all-time score uses.
//
// The separators follow the player's regional settings when the environment names a locale
// with digit grouping (LC_ALL, LC_NUMERIC, LANG); otherwise groups are separated by "," and
// decimals by ".".
#include <array>
#include <string>

class NumberFormat {
  public:
    struct Separators {
        char group = ',';
        char decimal = '.';
    };
    /// The separators of the player's locale, read once; "," and "." without one.
    static Separators Current();
    /// Replaces the separators for the rest of the run (tests pin them).
    static void Use(Separators separators);
    /// Forgets a replacement: the locale's separators again.
    static void UseLocale();

    /// `value` rounded to `decimals` places (half away from zero) with grouped thousands.
    static std::string Format(double value, int decimals);
    static std::string N0(double value) { return Format(value, 0); }
    static std::string N1(double value) { return Format(value, 1); }
};

namespace ConsoleApplication1 {

/// The short number format: a value reduced by thousands and the suffix of its size.
class helper {
  public:
    static inline const std::array<const char*, 8> myNum{"", "K", "M", "B", "T", "Q", "Qu", "S"};

    /// The suffix of `value` ("M" for 1 234 567); "" from 1000^8 on, where no suffix exists.
    static std::string ToMyNumber(double value);
    /// The reduced value as text ("1.234567" for 1 234 567).
    static std::string ToMyNumberOneDigit(double value);
    /// "1.234567 M (1234567)".
    static std::string ToMyNumberFull(double value);

    /// The value divided by 1000 while it is at least 1000, and the number of divisions.
    static double Reduce(double value, int& divisions);
    /// A double in its shortest round-trip-ish text form (up to 15 significant digits).
    static std::string Text(double value);
};

}  // namespace ConsoleApplication1
