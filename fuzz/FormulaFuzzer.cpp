// Formula text: parsed under every variable kind the fields use. A formula that parses is
// evaluated at a few values, differentiated twice, copied and simplified, and every tree is
// released (ASan reports a tree freed twice, LeakSanitizer one never freed). The message buffer
// must stay within its bounds whatever the text. Every evaluation runs both the tree's program
// and the tree walk, with and without a sign probe: both must leave the same bits (the value,
// the first result slot, x and t). The tree that a failed parse leaves is compiled by hand and
// checked the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzSupport.h"
#include "expression/Expression.h"

namespace {

// Constants only, in x, in t, in x over f, g and h, and detected.
constexpr ExprVarFlags kFieldFlags[] = {1, 3, 5, 0x73, 0};
constexpr double kValues[] = {-2.5, -1.0, -0.0, 0.0, 5e-7, 1.0, 3.0, 1e300};
// A field title and one longer than the 63 bytes a title keeps.
constexpr const char* kTitles[] = {"Formula", nullptr,
                                   "A title longer than the sixty-three bytes that a title keeps"};

void CheckMessageBuffer()
{
    const int32_t fill = gExprErrorBuffer.fill;
    fuzz::Check(fill >= 0 && fill <= kExprErrorFillLimit, "message fill position within 1,020");
    fuzz::Check(gExprErrorBuffer.text[fill] == '\0', "messages end in a zero byte");
    fuzz::Check(std::strlen(gExprErrorBuffer.text) == static_cast<std::size_t>(fill),
                "the messages fill the buffer up to the fill position");
    fuzz::Check(std::strlen(gExprErrorTitle.text) <= kExprErrorTitleMax, "title within 63 bytes");
}

const double* MainVariableSlot(ExprVarFlags flags)
{
    if ((flags & kExprFlagX) != 0) return &gExprValueSlots.x;
    if ((flags & kExprFlagT) != 0) return &gExprValueSlots.t;
    return nullptr;
}

uint64_t BitsOf(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What one evaluation leaves: its value, the first result slot, x and t.
std::array<uint64_t, 4> Evaluate(ExprNode* tree, double value, bool walk)
{
    gExprValueSlots.results[0] = 0.5;
    const double result = walk ? EvaluateExprAtByWalk(tree, value) : EvaluateExprAt(tree, value);
    return {BitsOf(result), BitsOf(gExprValueSlots.results[0]), BitsOf(gExprValueSlots.x),
            BitsOf(gExprValueSlots.t)};
}

// The program and the walk leave the same bits; the variable slots come back as they were.
void EvaluateAt(ExprNode* tree)
{
    const double x = gExprValueSlots.x, t = gExprValueSlots.t;
    double probe = 0.5;
    for (double* probePointer : {static_cast<double*>(nullptr), &probe}) {
        tree->SetSignProbe(probePointer);
        for (double value : kValues) {
            fuzz::Check(Evaluate(tree, value, false) == Evaluate(tree, value, true),
                        "the program gives the walk's bits");
        }
    }
    tree->SetSignProbe(nullptr);
    fuzz::Check(std::memcmp(&x, &gExprValueSlots.x, sizeof x) == 0 &&
                    std::memcmp(&t, &gExprValueSlots.t, sizeof t) == 0,
                "evaluation restores x and t");
}

void Exercise(ExprNode& root)
{
    EvaluateAt(&root);
    // A derivative the engine refuses comes back null.
    if (ExprNode* first = DifferentiateByMainVariable(&root)) {
        EvaluateAt(first);
        if (ExprNode* second = DifferentiateByMainVariable(first)) {
            EvaluateAt(second);
            DeleteExpr(second);
        }
        DeleteExpr(first);
    }
    ExprNode* copy = CloneExpr(&root);
    fuzz::Check(copy != nullptr, "a parsed formula can be copied");
    SimplifyExpr(copy, MainVariableSlot(root.flags));
    EvaluateAt(copy);
    DeleteExpr(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int title = 0;
    for (ExprVarFlags flags : kFieldFlags) {
        ExprNode root;
        root.SetFlags(flags);
        ClearExprErrors();
        const bool parsed = ParseExpr(root, text, kTitles[title++ % 3]);
        CheckMessageBuffer();
        fuzz::Check(parsed == (root.valid == 1), "the result is the root's valid flag");
        fuzz::Check(parsed == (root.program != nullptr), "a parsed formula has a program");
        if (parsed) {
            Exercise(root);
        } else if (!root.children.empty()) {
            // Operators missing operands or with surplus ones.
            root.valid = 1;
            if (CompileExprProgram(root)) EvaluateAt(&root);
        }
    }
    return 0;
}
