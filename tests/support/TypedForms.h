#pragma once
// Texts as Chinese input methods commit them, with the amount each gives: one table for the
// window and the command line, which read them through the same function.

struct TypedFormCase {
    const char* Typed;
    const char* Result;
    const char* UpCase;
};

inline constexpr TypedFormCase TypedFormCases[] = {
    {"（１２３＋４５６）＊２", "1158.00", "壹仟壹佰伍拾捌元整"},
    {"1234。5*2", "2469.00", "贰仟肆佰陆拾玖元整"},  // 。 in the Chinese punctuation mode
    {"+。5", "0.50", "伍角"},
    {"1234．5＊２", "2469.00", "贰仟肆佰陆拾玖元整"},
    {"12×3÷4", "9.00", "玖元整"},
    {"100\u22121", "99.00", "玖拾玖元整"},  // the minus sign
    {"￥100*2", "200.00", "贰佰元整"},
    {"¥100*2", "200.00", "贰佰元整"},
    {"＄100*2", "200.00", "贰佰元整"},
};
