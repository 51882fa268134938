#pragma once
// The x87 unit as the reference for the extended type, on x86-64 only. Each operation runs in
// one asm block that clears the fault flags, loads its operands from memory, computes, stores
// and reads the status word, so that nothing else can add to the faults it reports. The unit
// runs as every process starts it: 64-bit precision, rounding to nearest, all faults masked.
#if defined(__x86_64__)
#include <cstdint>

namespace platform::x87 {

// Invalid operation, division by zero and overflow, as the status word holds them.
inline constexpr unsigned ReportedFaults = 0x0D;

template <class Value>
struct Outcome {
    Value Result;
    unsigned Faults;
};

struct Comparison {
    bool Unordered;
    bool Less;
    bool Equal;
};

// a in st(0), b in st(1): the instruction computes st(0) op st(1) into st(0).
#define MONEYCALC_X87_BINARY(Name, Instruction)                                 \
    inline Outcome<long double> Name(long double a, long double b)              \
    {                                                                           \
        long double result;                                                     \
        std::uint16_t status;                                                   \
        __asm__ __volatile__("fnclex\n\tfldt %[b]\n\tfldt %[a]\n\t" Instruction \
                             "\n\tfstpt %[r]\n\tfstp %%st(0)\n\tfnstsw %[s]"    \
                             : [r] "=m"(result), [s] "=am"(status)              \
                             : [a] "m"(a), [b] "m"(b)                           \
                             : "st", "st(1)");                                  \
        return {result, status & ReportedFaults};                               \
    }

MONEYCALC_X87_BINARY(Add, "fadd %%st(1), %%st")
MONEYCALC_X87_BINARY(Subtract, "fsub %%st(1), %%st")
MONEYCALC_X87_BINARY(Multiply, "fmul %%st(1), %%st")
MONEYCALC_X87_BINARY(Divide, "fdiv %%st(1), %%st")
MONEYCALC_X87_BINARY(Scale, "fscale")
#undef MONEYCALC_X87_BINARY

#define MONEYCALC_X87_UNARY(Name, Instruction)                                                     \
    inline Outcome<long double> Name(long double x)                                                \
    {                                                                                              \
        long double result;                                                                        \
        std::uint16_t status;                                                                      \
        __asm__ __volatile__("fnclex\n\tfldt %[x]\n\t" Instruction "\n\tfstpt %[r]\n\tfnstsw %[s]" \
                             : [r] "=m"(result), [s] "=am"(status)                                 \
                             : [x] "m"(x)                                                          \
                             : "st");                                                              \
        return {result, status & ReportedFaults};                                                  \
    }

MONEYCALC_X87_UNARY(SquareRoot, "fsqrt")
MONEYCALC_X87_UNARY(RoundToIntegral, "frndint")
#undef MONEYCALC_X87_UNARY

inline Outcome<long double> FromDouble(double x)
{
    long double result;
    std::uint16_t status;
    __asm__ __volatile__("fnclex\n\tfldl %[x]\n\tfstpt %[r]\n\tfnstsw %[s]"
                         : [r] "=m"(result), [s] "=am"(status)
                         : [x] "m"(x)
                         : "st");
    return {result, status & ReportedFaults};
}

inline Outcome<double> ToDouble(long double x)
{
    double result;
    std::uint16_t status;
    __asm__ __volatile__("fnclex\n\tfldt %[x]\n\tfstpl %[r]\n\tfnstsw %[s]"
                         : [r] "=m"(result), [s] "=am"(status)
                         : [x] "m"(x)
                         : "st");
    return {result, status & ReportedFaults};
}

inline Outcome<long double> FromInt64(std::int64_t x)
{
    long double result;
    std::uint16_t status;
    __asm__ __volatile__("fnclex\n\tfildll %[x]\n\tfstpt %[r]\n\tfnstsw %[s]"
                         : [r] "=m"(result), [s] "=am"(status)
                         : [x] "m"(x)
                         : "st");
    return {result, status & ReportedFaults};
}

inline Outcome<std::int64_t> ToInt64(long double x)
{
    std::int64_t result;
    std::uint16_t status;
    __asm__ __volatile__("fnclex\n\tfldt %[x]\n\tfistpll %[r]\n\tfnstsw %[s]"
                         : [r] "=m"(result), [s] "=am"(status)
                         : [x] "m"(x)
                         : "st");
    return {result, status & ReportedFaults};
}

// fcomi: the flags tell unordered (PF), less (CF) and equal (ZF); unordered sets all three.
inline Outcome<Comparison> Compare(long double a, long double b)
{
    bool parity;
    bool carry;
    bool zero;
    std::uint16_t status;
    __asm__ __volatile__(
        "fnclex\n\tfldt %[b]\n\tfldt %[a]\n\tfcomip %%st(1), %%st\n\tfstp %%st(0)\n\t"
        "setp %[p]\n\tsetc %[c]\n\tsetz %[z]\n\tfnstsw %[s]"
        : [p] "=&q"(parity), [c] "=&q"(carry), [z] "=&q"(zero), [s] "=am"(status)
        : [a] "m"(a), [b] "m"(b)
        : "st", "st(1)", "cc");
    return {{parity, carry && !parity, zero && !parity}, status & ReportedFaults};
}

}  // namespace platform::x87
#endif
